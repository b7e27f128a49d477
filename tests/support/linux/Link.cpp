#include "../Link.h"

#include <unistd.h>

bool makeLink (const juce::File& target, const juce::File& link)
{
    return ::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

bool giveToAnotherAccount (const juce::File& entry)
{
    // The account "nobody": only root may give an entry away.
    return ::lchown (entry.getFullPathName().toRawUTF8(), 65534, 65534) == 0;
}

bool makeHardLink (const juce::File& existing, const juce::File& link)
{
    return ::link (existing.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}
