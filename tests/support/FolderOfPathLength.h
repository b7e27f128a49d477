#pragma once

#include <juce_core/juce_core.h>

/** A folder under the base whose path the system counts as exactly that long
    (FileSystem::pathLength), its names made of the filler as far as it goes,
    then of "d". The folder is not made. */
juce::File folderOfPathLength (const juce::File& base, int length, const juce::String& filler = "d");
