#include "../PathComparison.h"

bool PathComparison::samePath (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName() == b.getFullPathName();
}
