#include "../PipesAndDevices.h"

// Windows keeps its named pipes and devices out of the file system's folders.
bool PipesAndDevices::makeFifo (const juce::File&)
{
    return false;
}

juce::File PipesAndDevices::endlessFile()
{
    return {};
}
