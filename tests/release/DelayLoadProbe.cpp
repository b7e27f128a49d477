// Calls a function of a library that is loaded on first use, with the
// installer's failure hook in place and without its check at start, which
// would find the library missing first. With the library missing, the hook
// ends the program with its message and status instead of the system's
// crash report.
#include <windows.h>

#include <delayimp.h>

#include <cstdio>

int main()
{
    // Named here, the hook is linked in as the installer's start-up code
    // links it.
    if (__pfnDliFailureHook2 == nullptr)
    {
        std::puts ("no delay-load failure hook");
        return 1;
    }

    std::printf ("%lu\n", (unsigned long) ::timeGetTime());
    return 0;
}
