#include "../NativeWindow.h"

#include <windows.h>

void NativeWindow::lockSize (juce::Component&)
{
    // A window without a sizing frame cannot be resized on Windows.
}

// On Windows the vertical-blank thread reports every frame of the monitor the
// window is on, and JUCE hands the repaints over then: no pump. Wine reports
// none (WaitForVBlank is not implemented), and its ntdll exports its version
// where Windows' does not.
bool NativeWindow::needsRepaintPump()
{
    const auto ntdll = ::GetModuleHandleW (L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress (ntdll, "wine_get_version") != nullptr;
}
