// Wine's own floor: a Windows program that starts and ends at once. What any
// program under Wine pays before its own code runs.
#include <windows.h>

int WINAPI WinMain (HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
