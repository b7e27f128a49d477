#include "../PathComparison.h"

#include <windows.h>

bool PathComparison::samePath (const juce::File& a, const juce::File& b)
{
    // The file system's own rule: ordinal comparison with Unicode case
    // folding, whatever the C runtime's locale says about letters beyond ASCII.
    const auto first = a.getFullPathName();
    const auto second = b.getFullPathName();

    return ::CompareStringOrdinal (first.toWideCharPointer(), -1, second.toWideCharPointer(), -1, TRUE) == CSTR_EQUAL;
}
