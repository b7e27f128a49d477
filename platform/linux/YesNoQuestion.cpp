#include "../YesNoQuestion.h"

void askYesNo (const juce::String& title, const juce::String& message, std::function<void (bool yes)> onAnswer)
{
    juce::AlertWindow::showOkCancelBox (juce::AlertWindow::QuestionIcon, title, message, "Yes", "No", nullptr,
                                        juce::ModalCallbackFunction::create ([onAnswer = std::move (onAnswer)] (int button)
                                                                             { onAnswer (button != 0); }));
}
