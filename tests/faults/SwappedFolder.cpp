#include "SwappedFolder.h"

#include <gtest/gtest.h>

SwappedFolder::SwappedFolder (const juce::File& folderToSwap, const juce::File& decoy)
    : folder (folderToSwap), moved (folderToSwap.getSiblingFile (folderToSwap.getFileName() + ".moved")),
      error (renameFolder (folder, moved)), linked (error == 0 && makeLinkTo (decoy, folder))
{
}

SwappedFolder::~SwappedFolder()
{
    if (linked)
    {
        EXPECT_TRUE (removeLink (folder)) << folder.getFullPathName();
    }

    if (wasRenamed())
    {
        EXPECT_EQ (renameFolder (moved, folder), 0) << folder.getFullPathName();
    }
}

bool SwappedFolder::wasRenamed() const
{
    return error == 0;
}

bool SwappedFolder::isLinked() const
{
    return linked;
}

int SwappedFolder::renameError() const
{
    return error;
}
