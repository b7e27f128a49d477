#pragma once

#include <juce_core/juce_core.h>

/** Compares paths the way the file system does: Windows ignores letter case. */
class PathComparison
{
public:
    static bool samePath (const juce::File& a, const juce::File& b);
};
