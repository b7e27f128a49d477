#include "../QueuedInput.h"

#include <windows.h>

namespace
{
    HWND windowOf (juce::ComponentPeer& window)
    {
        return static_cast<HWND> (window.getNativeHandle());
    }
}

void QueuedInput::close (juce::ComponentPeer& window)
{
    ::PostMessageW (windowOf (window), WM_CLOSE, 0, 0);
}

void QueuedInput::move (juce::ComponentPeer& window, juce::Component& component)
{
    const auto at = middleOf (window, component);
    ::PostMessageW (windowOf (window), WM_MOUSEMOVE, 0, MAKELPARAM (at.x, at.y));
}

void QueuedInput::click (juce::ComponentPeer& window, juce::Component& component)
{
    move (window, component);
    const auto at = middleOf (window, component);
    const auto position = MAKELPARAM (at.x, at.y);
    ::PostMessageW (windowOf (window), WM_LBUTTONDOWN, MK_LBUTTON, position);
    ::PostMessageW (windowOf (window), WM_LBUTTONUP, 0, position);
}
