// JUCE's own X display connection is needed: hints written through another
// connection could reach the server before JUCE's buffered ones and be lost.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "../NativeWindow.h"

void NativeWindow::lockSize (juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (peer == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    const auto handle = reinterpret_cast<::Window> (peer->getNativeHandle());
    const auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer->getBounds());
    auto* x11 = juce::X11Symbols::getInstance();

    if (handle == 0)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;

    if (auto* hints = x11->xAllocSizeHints())
    {
        hints->flags = USSize | USPosition | PMinSize | PMaxSize;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = hints->min_width = hints->max_width = bounds.getWidth();
        hints->height = hints->min_height = hints->max_height = bounds.getHeight();

        x11->xSetWMNormalHints (windowSystem->getDisplay(), handle, hints);
        x11->xFree (hints);
    }
}

// JUCE's X11 peer repaints from a timer of its own.
bool NativeWindow::needsRepaintPump()
{
    return false;
}
