#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Input put into the system's queue for a window, as when the user acts
    while the program is busy: the program sees it only when it next reads
    that queue, not before.
*/
struct QueuedInput
{
    /** The close request that the window's close button in the title bar sends. */
    static void close (juce::ComponentPeer& window);

    /** A left click in the middle of the component, which lies in the window. */
    static void click (juce::ComponentPeer& window, juce::Component& component);

    /** The pointer moving over the middle of the component. */
    static void move (juce::ComponentPeer& window, juce::Component& component);

    /** Where a click at the middle of the component lands in the window. */
    static juce::Point<int> middleOf (juce::ComponentPeer& window, juce::Component& component)
    {
        return window.getComponent().getLocalPoint (&component, component.getLocalBounds().getCentre());
    }
};
