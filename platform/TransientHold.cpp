#include "TransientHold.h"
#include "AnsweringPause.h"

#include <juce_core/juce_core.h>

#include <algorithm>

bool TransientHold::waitOut (const std::function<Attempt()>& attempt)
{
    return waitOut (attempt, { [] { return (std::uint32_t) juce::Time::getMillisecondCounter(); },
                               [] (int milliseconds) { AnsweringPause::wait (milliseconds); } });
}

bool TransientHold::waitOut (const std::function<Attempt()>& attempt, const Clock& clock)
{
    // The counter wraps after 49.7 days of uptime; the time passed, taken
    // in the same unsigned arithmetic, does not.
    const auto started = clock.now();
    auto pause = 10;

    while (attempt() == Attempt::held)
    {
        const auto passed = clock.now() - started;

        if (passed >= (std::uint32_t) waitMilliseconds)
            return false;

        clock.sleep (std::min (pause, (int) ((std::uint32_t) waitMilliseconds - passed)));
        pause *= 2;
    }

    return true;
}
