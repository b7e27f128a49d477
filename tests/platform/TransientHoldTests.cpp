#include "platform/TransientHold.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
    /** A clock that moves only when slept on, so that any start, the last
        count before the wrap included, can be tried at once. */
    struct FakeTime
    {
        std::uint32_t now;
        int slept = 0;
        int attempts = 0;

        TransientHold::Clock clock()
        {
            return { [this] { return now; },
                     [this] (int milliseconds)
                     {
                         now += (std::uint32_t) milliseconds;
                         slept += milliseconds;
                     } };
        }

        /** Held until so many milliseconds have passed, or for good without a time. */
        std::function<TransientHold::Attempt()> heldFor (int milliseconds)
        {
            return [this, milliseconds]
            {
                ++attempts;
                return milliseconds < 0 || slept < milliseconds ? TransientHold::Attempt::held : TransientHold::Attempt::done;
            };
        }
    };

    constexpr int forGood = -1;
}

TEST (TransientHold, IsWaitedOutForItsTimeWhereverTheCounterStands)
{
    const struct
    {
        const char* name;
        std::uint32_t start;
        int held;
        bool done;
        int slept;
    } cases[] = {
        { "not held", 1000, 0, true, 0 },
        { "held for a moment", 1000, 300, true, 310 },
        { "held for good", 1000, forGood, false, TransientHold::waitMilliseconds },
        { "held for a moment across the wrap", 0xffffff00u, 300, true, 310 },
        { "held for good from the last count before the wrap", 0xffffffffu, forGood, false, TransientHold::waitMilliseconds },
        { "held for good from near the wrap", 0xfffffc00u, forGood, false, TransientHold::waitMilliseconds },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeTime time { c.start };

        EXPECT_EQ (TransientHold::waitOut (time.heldFor (c.held), time.clock()), c.done);
        EXPECT_EQ (time.slept, c.slept);
    }
}
