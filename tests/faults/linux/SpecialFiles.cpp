#include "../SpecialFiles.h"

#include <sys/stat.h>

bool SpecialFiles::makeFifo (const juce::File& path)
{
    return ::mkfifo (path.getFullPathName().toRawUTF8(), 0644) == 0;
}

juce::File SpecialFiles::endlessFile()
{
    return juce::File ("/dev/zero");
}
