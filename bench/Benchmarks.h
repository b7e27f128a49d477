#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Each prints its rows of the table; the work folder is theirs to fill. */
void runFileBenchmarks (const juce::File& workFolder);
void runDatabaseBenchmarks (const juce::File& workFolder);
void runWindowBenchmarks (const std::string& installer, const std::string& minimalWindow, const juce::File& workFolder);
/** SQLite counts apart where it is linked statically: the installer needs it, the window does not. */
void printSizeRow (const std::string& target, long executable, long payload, long minimalWindow, long staticLibraries);
