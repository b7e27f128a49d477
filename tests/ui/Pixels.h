#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

/** The component painted with its children into an image of its own size. */
juce::Image snapshot (juce::Component& component);

/** A pixel as eight hex digits, alpha first ("FF303030"), for readable failures. */
std::string argbAt (const juce::Image& image, int x, int y);

/** A colour as eight hex digits, alpha first. */
std::string argbOf (juce::Colour colour);

/** Places a component on the desktop and feeds it mouse events through its
    window, as the system would; JUCE then tracks the mouse as over it or
    pressed on it.
*/
class DesktopMouse
{
public:
    explicit DesktopMouse (juce::Component& topLevel);
    ~DesktopMouse();

    /** Positions are in the top-level component's coordinates. */
    void moveTo (juce::Point<int> position);
    void press();
    void release();

private:
    void send (juce::ModifierKeys modifiers);

    juce::Component& topLevel;
    juce::Point<int> position;

    JUCE_DECLARE_NON_COPYABLE (DesktopMouse)
};
