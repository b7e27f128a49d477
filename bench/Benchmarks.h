#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Each prints its rows of the table; the work folder is theirs to fill. */
void runFileBenchmarks (const juce::File& workFolder);
void runDatabaseBenchmarks (const juce::File& workFolder);
void runWindowBenchmarks (const std::string& installer, const std::string& minimalWindow, const juce::File& workFolder);

/** The Windows programs run under Wine: ours, its framework's floor, Wine's
    own floor, and the peer, an NSIS installer of the same files made with
    each of its two usual compressors.
*/
struct WinePrograms
{
    std::string installer, bareWindow, emptyProgram, nsisZlib, nsisLzma;
};

/** Wine's prefix and home folder come from the environment; the payload
    folder holds the three files as installed, for their sizes.
*/
void runWineBenchmarks (const WinePrograms& programs, const juce::File& payloadFolder);

struct InstallerSize
{
    long total = 0, program = 0;
};

/** The executable against the two NSIS installers, whole and split into
    payload and program; NSIS's program part is its stub.
*/
void printPeerSizeRows (const InstallerSize& ours, const InstallerSize& nsisZlib, const InstallerSize& nsisLzma);

/** SQLite counts apart where it is linked statically: the installer needs it, the window does not. */
void printSizeRow (const std::string& target, long executable, long payload, long minimalWindow, long staticLibraries);
