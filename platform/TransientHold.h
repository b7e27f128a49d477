#pragma once

#include <cstdint>
#include <functional>

/** Virus scanners, indexers and backup tools open a freshly written file for
    a moment. An operation that meets such a hold is tried again, with
    growing pauses, for a bounded time before its failure counts.
*/
class TransientHold
{
public:
    enum class Attempt
    {
        done,
        held
    };

    /** How long a hold is waited out in all. */
    static constexpr int waitMilliseconds = 2000;

    /** Runs the attempt until it is done or the wait is over; whether it was done. */
    static bool waitOut (const std::function<Attempt()>& attempt);

    /** A millisecond count that may wrap around, and a pause of so many milliseconds. */
    struct Clock
    {
        std::function<std::uint32_t()> now;
        std::function<void (int)> sleep;
    };

    /** waitOut with the time taken from the clock. */
    static bool waitOut (const std::function<Attempt()>& attempt, const Clock& clock);
};
