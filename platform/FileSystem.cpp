#include "FileSystem.h"

#include "FolderPins.h"

juce::Result FileSystem::createFolder (const juce::File& folder)
{
    const auto folderHeld = FolderPins::checkBeforeUse (folder);

    if (folderHeld.failed())
        return folderHeld;

    const auto made = folder.createDirectory();

    // What the run makes is held from then on, like what it found.
    return made.failed() ? made : FolderPins::pin (folder);
}
