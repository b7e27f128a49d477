#include "ModalAnswer.h"

ModalAnswer::ModalAnswer (juce::String textOfButton) : buttonText (std::move (textOfButton))
{
    startTimer (20);
}

bool ModalAnswer::waitUntilAnswered (int timeoutMilliseconds)
{
    auto* messageManager = juce::MessageManager::getInstance();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (timesShown == 0 && juce::Time::getMillisecondCounter() < deadline)
        if (! messageManager->runDispatchLoopUntil (10))
            break;

    // The answer reaches its receiver through the message loop once the question has closed.
    while (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0 && juce::Time::getMillisecondCounter() < deadline)
        if (! messageManager->runDispatchLoopUntil (10))
            break;

    messageManager->runDispatchLoopUntil (20);
    return timesShown > 0;
}

void ModalAnswer::timerCallback()
{
    ShownQuestion seen;

    if (! ShownQuestion::answer (buttonText, seen))
        return;

    ++timesShown;
    seenTitle = seen.title;
    seenButtons = seen.buttons;
}
