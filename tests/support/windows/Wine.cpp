#include "../Wine.h"

#include <windows.h>

bool runsUnderWine()
{
    // Wine's ntdll exports its version; Windows' does not.
    const auto ntdll = ::GetModuleHandleW (L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress (ntdll, "wine_get_version") != nullptr;
}
