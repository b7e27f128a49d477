#include "../WaitingInput.h"

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own step of its message loop: dispatches one message of the
    // thread's queue, or returns false when none is waiting.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void WaitingInput::dispatch()
{
    const auto deadline = juce::Time::getMillisecondCounter() + 500;

    while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < deadline)
    {
    }
}
