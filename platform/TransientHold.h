#pragma once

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
};
