#include "Benchmarks.h"

#include "Harness.h"

void printSizeRow (const std::string& target, long executable, long payload, long minimalWindow, long staticLibraries)
{
    constexpr long allowedOwn = 1024L * 1024;
    const auto own = executable - payload - minimalWindow - staticLibraries;

    Table::printRow ("Size, " + target + " (stripped)", Table::megabytes ((double) executable),
                     Table::megabytes ((double) payload) + " + " + Table::megabytes ((double) minimalWindow) + " + "
                         + Table::megabytes ((double) staticLibraries) + " (payload, window, SQLite)",
                     "+ " + Table::megabytes ((double) own), "<= + 1 MB", Table::verdict (own <= allowedOwn));
}
