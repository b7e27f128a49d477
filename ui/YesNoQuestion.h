#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks a modal Yes/No question and hands the answer to a function once the
    question has closed.

    The answer comes from the message loop rather than from inside the
    question's own modal loop: a quit requested from in there, after a key
    answered the question, can be lost on Linux, and the program then stays
    open after the user said it should end.
*/
void askYesNo (const juce::String& title, const juce::String& message, std::function<void (bool yes)> onAnswer);
