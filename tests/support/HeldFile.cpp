#include "HeldFile.h"

HeldFile::Way HeldFile::wayNamed (const juce::String& name)
{
    if (name == "loaded")
        return Way::loadedAsImage;

    if (name == "sharing")
        return Way::openSharingEverything;

    return Way::openWithoutDeletion;
}
