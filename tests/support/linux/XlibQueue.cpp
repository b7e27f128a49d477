// JUCE's own display connection is the one whose queue is filled.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "XlibQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

int XlibQueue::readAhead()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    x11->xSync (display, False);
    return x11->xEventsQueued (display, QueuedAlready);
}
