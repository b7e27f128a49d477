#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds back the system's shutdown and the user's signing out for as long
    as it lives, and gives the user the reason.

    The window refuses the system's question whether it may end while the
    product files are written; on Windows this also puts the reason beside
    the window on the screen that lists what keeps the system from shutting
    down, so the user can let the installation finish rather than end it
    half-way. X11 desktops ask no program first: there it does nothing.
*/
class ShutdownBlock
{
public:
    /** Holds back the shutdown on behalf of the window, which lies on the desktop. */
    ShutdownBlock (juce::Component& window, const juce::String& reason);

    /** Lets the shutdown go ahead again. */
    ~ShutdownBlock();

    /** Whether the system took the block; why not, when it did not. */
    juce::Result result() const { return outcome; }

private:
    void* blockedWindow = nullptr;
    juce::Result outcome = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE (ShutdownBlock)
};
