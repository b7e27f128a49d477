#pragma once

#include "ShownQuestion.h"

/** Presses the named button of the question that shows up next, and tells
    which question it was.
*/
class ModalAnswer : private juce::Timer
{
public:
    explicit ModalAnswer (juce::String buttonText);

    /** Runs the message loop until a question was answered and what the answer
        set off has run; false when none came within the time limit.
    */
    bool waitUntilAnswered (int timeoutMilliseconds = 10000);

    juce::String seenTitle;
    juce::StringArray seenButtons;
    int timesShown = 0;

private:
    void timerCallback() override;

    juce::String buttonText;
};
