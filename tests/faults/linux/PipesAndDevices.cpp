#include "../PipesAndDevices.h"

#include <sys/stat.h>

bool PipesAndDevices::makeFifo (const juce::File& path)
{
    return ::mkfifo (path.getFullPathName().toRawUTF8(), 0644) == 0;
}

juce::File PipesAndDevices::endlessFile()
{
    return juce::File ("/dev/zero");
}
