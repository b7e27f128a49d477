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

namespace
{
    /** A limit of zero leaves the row without a target. */
    void printPeerSizeRow (const std::string& part, long ours, long nsisZlib, long nsisLzma, double allowedToPeer)
    {
        const auto ratio = (double) ours / (double) nsisLzma;
        Table::printRow ("Size vs NSIS, " + part, Table::megabytes ((double) ours),
                         Table::megabytes ((double) nsisLzma) + " NSIS LZMA solid, " + Table::megabytes ((double) nsisZlib) + " zlib",
                         Table::ratio (ratio), allowedToPeer > 0 ? "<= " + Table::ratio (allowedToPeer) : "",
                         allowedToPeer > 0 ? Table::verdict (ratio <= allowedToPeer) : "");
    }
}

void printPeerSizeRows (const InstallerSize& ours, const InstallerSize& nsisZlib, const InstallerSize& nsisLzma)
{
    printPeerSizeRow ("whole installer", ours.total, nsisZlib.total, nsisLzma.total, 2.0);
    printPeerSizeRow ("payload part", ours.total - ours.program, nsisZlib.total - nsisZlib.program, nsisLzma.total - nsisLzma.program, 0);
    printPeerSizeRow ("program part", ours.program, nsisZlib.program, nsisLzma.program, 0);
}
