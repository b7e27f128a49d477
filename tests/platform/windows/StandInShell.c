/* A window of the shell's class in a process of its own, titled as the
   command line says, for the tests that look for the desktop's user through
   the shell's window: Wine runs no shell. It stays until it is closed. */

#include <windows.h>

int WINAPI wWinMain (HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show)
{
    (void) previous;
    (void) show;

    WNDCLASSW shellClass = { 0 };
    shellClass.lpfnWndProc = DefWindowProcW;
    shellClass.hInstance = instance;
    shellClass.lpszClassName = L"Progman";

    if (RegisterClassW (&shellClass) == 0
        || CreateWindowExW (0, L"Progman", commandLine, WS_POPUP, 0, 0, 0, 0, NULL, NULL, instance, NULL) == NULL)
        return 1;

    MSG message;

    while (GetMessageW (&message, NULL, 0, 0) > 0)
    {
        if (message.message == WM_CLOSE)
            break;

        DispatchMessageW (&message);
    }

    return 0;
}
