#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks a modal Yes/No question with the question icon and hands the answer
    to a function once the question has closed.

    Windows shows its own message box, whose Y and N keys answer it. JUCE's
    own question on Linux must hand its answer over from the message loop:
    a quit requested from inside its modal loop, once a key answered it, can
    be lost, and the program then stays open after the user said it should end.
*/
void askYesNo (const juce::String& title, const juce::String& message, std::function<void (bool yes)> onAnswer);
