#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A small window on the display that counts the paints and presses that
    reach it, for tests of what the system hands a window.
*/
class CountingWindow : public juce::Component
{
public:
    CountingWindow()
    {
        setSize (200, 100);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::darkgrey);
        ++paints;
    }

    void mouseDown (const juce::MouseEvent&) override { ++presses; }

    /** Runs the message loop until the condition holds, for ten seconds at most. */
    static bool runLoopUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 10000 && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }

    int paints = 0;
    int presses = 0;
};
