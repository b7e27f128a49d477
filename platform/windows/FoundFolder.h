#pragma once

#include <juce_core/juce_core.h>

/** A folder one way of asking found, or, as an empty path, why it found none. */
struct FoundFolder
{
    juce::File folder;
    juce::String whyNot;
};
