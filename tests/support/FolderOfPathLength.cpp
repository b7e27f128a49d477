#include "FolderOfPathLength.h"

#include "platform/FileSystem.h"

juce::File folderOfPathLength (const juce::File& base, int length, const juce::String& filler)
{
    auto folder = base;
    const auto lengthOf = [&folder] (const juce::String& name)
    { return FileSystem::pathLength (folder.getChildFile (name)) - FileSystem::pathLength (folder) - 1; };

    while (FileSystem::pathLength (folder) < length)
    {
        // Names far below any system's limit for one (under Wine, 255 bytes
        // of UTF-8 on the disk below), none leaving room for a separator alone.
        const auto left = length - FileSystem::pathLength (folder) - 1;
        auto room = juce::jmin (left, 60);

        if (left - room == 1)
            --room;

        juce::String name;

        while (lengthOf (name + filler) <= room)
            name << filler;

        while (lengthOf (name) < room)
            name << "d";

        folder = folder.getChildFile (name);
    }

    return folder;
}
