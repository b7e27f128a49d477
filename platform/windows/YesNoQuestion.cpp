#include "../YesNoQuestion.h"

// Asked without a callback JUCE shows the system's Yes/No message box; with one
// it would show a task dialog, which no Y or N key answers.
void askYesNo (const juce::String& title, const juce::String& message, std::function<void (bool yes)> onAnswer)
{
    onAnswer (juce::AlertWindow::showOkCancelBox (juce::AlertWindow::QuestionIcon, title, message, "Yes", "No", nullptr, nullptr));
}
