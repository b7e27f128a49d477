#include "../SwappedFolder.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

int SwappedFolder::renameFolder (const juce::File& from, const juce::File& to)
{
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0 ? 0 : errno;
}

bool SwappedFolder::makeLinkTo (const juce::File& target, const juce::File& link)
{
    return ::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

bool SwappedFolder::removeLink (const juce::File& link)
{
    return ::unlink (link.getFullPathName().toRawUTF8()) == 0;
}
