/* Prints the text of a message box that a program of this Wine session
   shows: waits up to the given seconds for a shown dialog with the given
   title, then prints each of its texts on a line of its own, as UTF-8.
   Fails, with status 1, when none is shown in time.

   MessageBoxText TITLE SECONDS
*/
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static BOOL CALLBACK printText (HWND child, LPARAM unused)
{
    wchar_t className[32] = { 0 };
    wchar_t text[4096] = { 0 };
    char utf8[4 * 4096] = { 0 };
    (void) unused;

    if (GetClassNameW (child, className, 32) > 0 && lstrcmpiW (className, L"Static") == 0 && GetWindowTextW (child, text, 4096) > 0
        && WideCharToMultiByte (CP_UTF8, 0, text, -1, utf8, (int) sizeof (utf8), NULL, NULL) > 0)
        printf ("%s\n", utf8);

    return TRUE;
}

int main (int argc, char** argv)
{
    DWORD start = GetTickCount();
    DWORD limit;

    if (argc != 3)
    {
        fprintf (stderr, "usage: MessageBoxText TITLE SECONDS\n");
        return 2;
    }

    limit = (DWORD) atoi (argv[2]) * 1000;

    while (GetTickCount() - start < limit)
    {
        HWND box = FindWindowA ("#32770", argv[1]);

        if (box != NULL && IsWindowVisible (box))
        {
            EnumChildWindows (box, printText, 0);
            return 0;
        }

        Sleep (50);
    }

    fprintf (stderr, "no message box titled \"%s\" within %s s\n", argv[1], argv[2]);
    return 1;
}
