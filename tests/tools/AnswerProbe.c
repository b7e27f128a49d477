/* Calls a window again and again as the system's hang check and other
   programs do, and reports how it answered.

     quibor_answer_probe <window title> <calling file> <stop file>

   Waits up to a minute for a top-level window of the title, then calls it
   with SendMessageTimeout (WM_NULL, SMTO_ABORTIFHUNG, one second) and asks
   IsHungAppWindow, one call after another, until the stop file exists or
   the window is gone. Writes the calling file once the first call is
   answered, so that a test acts only once the window is watched. Prints one line: the number of calls, the slowest
   answer in milliseconds, how many calls timed out and how many times the
   window was reported hung; on the standard error, when each call that
   timed out was made. Ends with 0, or 2 when no window came. */

#include <windows.h>

#include <stdio.h>

static const DWORD answerLimitMilliseconds = 1000;

static HWND findWindow (const char* title)
{
    const ULONGLONG deadline = GetTickCount64() + 60000;
    HWND window;

    while ((window = FindWindowA (NULL, title)) == NULL && GetTickCount64() < deadline)
        Sleep (50);

    return window;
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        fprintf (stderr, "usage: quibor_answer_probe <window title> <calling file> <stop file>\n");
        return 1;
    }

    const HWND window = findWindow (argv[1]);

    if (window == NULL)
    {
        fprintf (stderr, "no window \"%s\" came\n", argv[1]);
        return 2;
    }

    unsigned calls = 0, timeouts = 0, hung = 0;
    ULONGLONG slowest = 0;
    const ULONGLONG firstCall = GetTickCount64();

    while (GetFileAttributesA (argv[3]) == INVALID_FILE_ATTRIBUTES && IsWindow (window))
    {
        const ULONGLONG start = GetTickCount64();
        DWORD_PTR result = 0;
        const LRESULT answered = SendMessageTimeoutW (window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, answerLimitMilliseconds, &result);
        const ULONGLONG took = GetTickCount64() - start;

        /* A window that went away meanwhile gives no answer either; that is no timeout. */
        if (answered == 0 && IsWindow (window))
        {
            ++timeouts;
            fprintf (stderr, "a call %llu ms after the first timed out\n", start - firstCall);
        }

        if (IsHungAppWindow (window))
            ++hung;

        if (took > slowest)
            slowest = took;

        if (calls++ == 0)
            CloseHandle (CreateFileA (argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));

        Sleep (20);
    }

    printf ("calls=%u slowest=%llu timeouts=%u hung=%u\n", calls, slowest, timeouts, hung);
    return 0;
}
