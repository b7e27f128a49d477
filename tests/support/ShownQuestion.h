#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The Yes/No question the program shows at this moment, as the user sees
    it: JUCE's own alert window where JUCE draws it, the system's message box
    on Windows.
*/
struct ShownQuestion
{
    juce::String title;
    juce::StringArray buttons;

    /** Reads the question shown now and presses its button with the given
        text; false when no question is shown.
    */
    static bool answer (const juce::String& buttonText, ShownQuestion& seen);
};
