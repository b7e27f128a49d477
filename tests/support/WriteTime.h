#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

/** An entry's last-write time as finely as the file system keeps it (juce::File
    gives whole seconds on Linux). */
std::filesystem::file_time_type lastWriteTime (const juce::File& entry);

/** Gives the entry that last-write time; whether it could. */
bool setLastWriteTime (const juce::File& entry, std::filesystem::file_time_type time);
