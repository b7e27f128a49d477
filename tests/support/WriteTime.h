#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

/** An entry's last-write time as finely as the file system keeps it (juce::File
    gives whole seconds on Linux). */
std::filesystem::file_time_type lastWriteTime (const juce::File& entry);

/** Writes the probe file until the file system stamps it later than the
    given time, so that whatever is written from then on is stamped later too
    (a stamp is only as fine as the system's clock tick); false when that
    does not happen within ten seconds. */
bool waitUntilStampsPass (std::filesystem::file_time_type stamp, const juce::File& probe);
