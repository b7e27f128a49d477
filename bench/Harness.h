#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

/** The machine is shared: every comparison runs its sides alternately in the
    same process, after warm-up rounds, and compares medians.
*/
namespace Harness
{
    constexpr int warmUpRounds = 3;

    double millisecondsOf (const std::function<void()>& work);
    double median (std::vector<double> values);

    /** One round runs every side once, each between its own untimed preparation
        and clean-up; the result holds each side's median in milliseconds.
    */
    struct Side
    {
        std::function<void()> prepare;
        std::function<void()> work;
        std::function<void()> cleanUp;
    };

    std::vector<double> compare (const std::vector<Side>& sides, int rounds);

    /** As compare, with every timed round of each side kept. */
    std::vector<std::vector<double>> measure (const std::vector<Side>& sides, int rounds);
}

/** The one table that the benchmarks print, a row at a time. */
namespace Table
{
    void printHeader();
    void printRow (const std::string& measure, const std::string& ours, const std::string& reference, const std::string& comparison,
                   const std::string& target, const std::string& met);

    std::string milliseconds (double value);
    /** Median and range: "948.0 ms (900.2-1088.1)". */
    std::string spread (const std::vector<double>& milliseconds);
    std::string megabytes (double bytes);
    std::string ratio (double value);
    std::string verdict (bool met);
}
