#include "Harness.h"

#include <algorithm>
#include <cstdio>

double Harness::millisecondsOf (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

double Harness::median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::vector<double> Harness::compare (const std::vector<Side>& sides, int rounds)
{
    std::vector<double> medians;

    for (const auto& sideTimes : measure (sides, rounds))
        medians.push_back (median (sideTimes));

    return medians;
}

std::vector<std::vector<double>> Harness::measure (const std::vector<Side>& sides, int rounds)
{
    std::vector<std::vector<double>> times (sides.size());

    for (int round = 0; round < warmUpRounds + rounds; ++round)
    {
        for (size_t i = 0; i < sides.size(); ++i)
        {
            const auto& side = sides[i];

            if (side.prepare)
                side.prepare();

            const auto time = millisecondsOf (side.work);

            if (side.cleanUp)
                side.cleanUp();

            if (round >= warmUpRounds)
                times[i].push_back (time);
        }
    }

    return times;
}

void Table::printHeader()
{
    printRow ("Measure", "Installer", "Reference", "Comparison", "Target", "Met");
    std::printf ("%s\n", std::string (160, '-').c_str());
}

void Table::printRow (const std::string& measure, const std::string& ours, const std::string& reference, const std::string& comparison,
                      const std::string& target, const std::string& met)
{
    std::printf ("%-48s %-24s %-54s %-12s %-12s %s\n", measure.c_str(), ours.c_str(), reference.c_str(), comparison.c_str(), target.c_str(),
                 met.c_str());
    std::fflush (stdout);
}

std::string Table::milliseconds (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.1f ms", value);
    return text;
}

std::string Table::spread (const std::vector<double>& milliseconds)
{
    const auto [lowest, highest] = std::minmax_element (milliseconds.begin(), milliseconds.end());
    char text[64];
    std::snprintf (text, sizeof (text), "%.1f ms (%.0f-%.0f)", Harness::median (milliseconds), *lowest, *highest);
    return text;
}

std::string Table::megabytes (double bytes)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.2f MB", bytes / (1024.0 * 1024.0));
    return text;
}

std::string Table::ratio (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "x %.2f", value);
    return text;
}

std::string Table::verdict (bool met)
{
    return met ? "yes" : "NO";
}
