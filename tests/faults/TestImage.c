/* A library a host can load in place of the plug-in. */
int quiborTestImage (void)
{
    return 1;
}
