#include "TransientHold.h"

#include <juce_core/juce_core.h>

#include <algorithm>

bool TransientHold::waitOut (const std::function<Attempt()>& attempt)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitMilliseconds;
    auto pause = 10;

    while (attempt() == Attempt::held)
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (now >= deadline)
            return false;

        juce::Thread::sleep (std::min (pause, (int) (deadline - now)));
        pause *= 2;
    }

    return true;
}
