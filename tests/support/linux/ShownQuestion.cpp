#include "../ShownQuestion.h"

bool ShownQuestion::answer (const juce::String& buttonText, ShownQuestion& seen)
{
    auto* modal = juce::Component::getCurrentlyModalComponent();

    if (modal == nullptr)
        return false;

    seen.title = modal->getName();
    seen.buttons.clear();

    for (auto* child : modal->getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
        {
            seen.buttons.add (button->getButtonText());

            if (button->getButtonText() == buttonText)
                button->triggerClick();
        }
    }

    return true;
}
