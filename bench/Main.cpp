// Measures the installer against what the machine allows, each comparison
// in one run. scripts/bench builds it and runs it on a private X display.
#include "Benchmarks.h"
#include "Harness.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace
{
    int usage()
    {
        std::fprintf (stderr,
                      "usage: quibor_bench run INSTALLER MINIMAL_WINDOW WORK_FOLDER\n"
                      "       quibor_bench wine INSTALLER BARE_WINDOW EMPTY_PROGRAM NSIS_ZLIB NSIS_LZMA PAYLOAD_FOLDER\n"
                      "       quibor_bench header\n"
                      "       quibor_bench size TARGET EXECUTABLE_BYTES PAYLOAD_BYTES MINIMAL_WINDOW_BYTES SQLITE_BYTES\n"
                      "       quibor_bench peer-size TOTAL PROGRAM NSIS_ZLIB_TOTAL NSIS_ZLIB_PROGRAM NSIS_LZMA_TOTAL NSIS_LZMA_PROGRAM\n");
        return 2;
    }

    void runAll (const std::string& installer, const std::string& minimalWindow, const juce::File& workFolder)
    {
        workFolder.deleteRecursively();
        workFolder.createDirectory();
        runFileBenchmarks (workFolder);
        runDatabaseBenchmarks (workFolder);
        runWindowBenchmarks (installer, minimalWindow, workFolder);
        workFolder.deleteRecursively();
    }
}

int main (int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";

    try
    {
        if (command == "run" && argc == 5)
            runAll (argv[2], argv[3], juce::File (juce::String::fromUTF8 (argv[4])));
        else if (command == "wine" && argc == 8)
            runWineBenchmarks ({ argv[2], argv[3], argv[4], argv[5], argv[6] }, juce::File (juce::String::fromUTF8 (argv[7])));
        else if (command == "peer-size" && argc == 8)
            printPeerSizeRows ({ std::atol (argv[2]), std::atol (argv[3]) }, { std::atol (argv[4]), std::atol (argv[5]) },
                               { std::atol (argv[6]), std::atol (argv[7]) });
        else if (command == "header" && argc == 2)
            Table::printHeader();
        else if (command == "size" && argc == 7)
            printSizeRow (argv[2], std::atol (argv[3]), std::atol (argv[4]), std::atol (argv[5]), std::atol (argv[6]));
        else
            return usage();
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "quibor_bench: %s\n", e.what());
        return 1;
    }

    return 0;
}
