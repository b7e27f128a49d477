#pragma once

#include <juce_core/juce_core.h>

/** Entries that only some systems offer, for putting in the installer's way. */
class PipesAndDevices
{
public:
    PipesAndDevices() = delete;

    /** Makes a named pipe, which a reader waits on for ever; false where there are none. */
    static bool makeFifo (const juce::File& path);

    /** A file of endless zero bytes; an empty File where there is none. */
    static juce::File endlessFile();
};
