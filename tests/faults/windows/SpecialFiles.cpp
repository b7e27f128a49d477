#include "../SpecialFiles.h"

// Windows keeps its named pipes and devices out of the file system's folders.
bool SpecialFiles::makeFifo (const juce::File&)
{
    return false;
}

juce::File SpecialFiles::endlessFile()
{
    return {};
}
