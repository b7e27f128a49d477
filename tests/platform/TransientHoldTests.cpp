#include "platform/TransientHold.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
    /** A clock that every attempt moves on as well as every pause (opening a
        file takes time), so that a wait that added up its own pauses instead
        of reading the clock would wait too long; any start, the last count
        before the wrap included, can be tried at once. */
    struct FakeTime
    {
        static constexpr std::uint32_t attemptTakes = 5;

        const std::uint32_t start;
        std::uint32_t now = start;
        int attempts = 0;

        TransientHold::Clock clock()
        {
            return { [this] { return now; }, [this] (int milliseconds) { now += (std::uint32_t) milliseconds; } };
        }

        std::uint32_t passed() const { return now - start; }

        /** Held while less than so many milliseconds have passed when the
            attempt begins, or for good without a time. */
        std::function<TransientHold::Attempt()> heldFor (int milliseconds)
        {
            return [this, milliseconds]
            {
                ++attempts;
                const auto held = milliseconds < 0 || passed() < (std::uint32_t) milliseconds;
                now += attemptTakes;
                return held ? TransientHold::Attempt::held : TransientHold::Attempt::done;
            };
        }
    };

    constexpr int forGood = -1;
}

// Pauses of 10, 20, 40 ... milliseconds, the last cut to what is left of the
// wait; one more attempt once the wait is over, and no longer.
TEST (TransientHold, IsWaitedOutForItsTimeWhereverTheCounterStands)
{
    const struct
    {
        const char* name;
        std::uint32_t start;
        int held;
        bool done;
        std::uint32_t passed;
        int attempts;
    } cases[] = {
        { "not held", 1000, 0, true, 5, 1 },
        { "held for a moment", 1000, 300, true, 340, 6 },
        { "held for good", 1000, forGood, false, TransientHold::waitMilliseconds + 5, 9 },
        { "held until the last pause", 1000, 1500, true, TransientHold::waitMilliseconds + 5, 9 },
        { "held until just before the wait is over", 1000, TransientHold::waitMilliseconds - 1, true, TransientHold::waitMilliseconds + 5,
          9 },
        { "held for a moment across the wrap", 0xffffff00u, 300, true, 340, 6 },
        { "held for good from the last count before the wrap", 0xffffffffu, forGood, false, TransientHold::waitMilliseconds + 5, 9 },
        { "held for good from near the wrap", 0xfffffc00u, forGood, false, TransientHold::waitMilliseconds + 5, 9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeTime time { c.start };

        EXPECT_EQ (TransientHold::waitOut (time.heldFor (c.held), time.clock()), c.done);
        EXPECT_EQ (time.passed(), c.passed);
        EXPECT_EQ (time.attempts, c.attempts);
    }
}
