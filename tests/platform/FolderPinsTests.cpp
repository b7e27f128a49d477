#include "platform/FileSystem.h"
#include "platform/FolderPins.h"
#include "platform/HeldEntry.h"
#include "support/FolderSandbox.h"
#include "support/Link.h"

namespace
{
    /** Renames the folder away and puts a link to the decoy in its place, as
        another account may while the run waits; whether the system let it. */
    bool swapForALink (const juce::File& folder, const juce::File& decoy)
    {
        return folder.moveFileTo (folder.getSiblingFile (folder.getFileName() + ".moved")) && makeLink (decoy, folder);
    }
}

class FolderPinsTest : public FolderSandbox
{
protected:
    void SetUp() override
    {
        FolderSandbox::SetUp();
        target = scratch.getChildFile ("User Library").getChildFile ("Presets").getChildFile ("Max MIDI Effect");
        decoy = scratch.getChildFile ("decoy");
        ASSERT_TRUE (target.createDirectory().wasOk());
        ASSERT_TRUE (decoy.createDirectory().wasOk());
    }

    juce::File target;
    juce::File decoy;
};

// Every folder from the top down is held: a swap of any of them is refused by
// the system, or seen before the next use.
TEST_F (FolderPinsTest, AFolderOnThePathSwappedForALinkIsNeverUsed)
{
    for (const auto levelsUp : { 0, 1, 2 })
    {
        SCOPED_TRACE (levelsUp);
        auto swapped = target;

        for (int i = 0; i < levelsUp; ++i)
            swapped = swapped.getParentDirectory();

        const FolderPins::Scope pins;
        ASSERT_TRUE (FolderPins::pin (target).wasOk());
        ASSERT_TRUE (FolderPins::checkBeforeUse (target.getChildFile ("=(Quibor)=.amxd")).wasOk());

        if (! swapForALink (swapped, decoy))
            continue;

        const auto check = FolderPins::checkBeforeUse (target.getChildFile ("=(Quibor)=.amxd"));
        EXPECT_TRUE (check.failed());
        EXPECT_TRUE (check.getErrorMessage().contains (swapped.getFullPathName())) << check.getErrorMessage();

        // The file operations themselves ask before they go by the path.
        EXPECT_FALSE (FileSystem::createFolder (target.getChildFile ("help")).wasOk());
        EXPECT_TRUE (FolderSandbox::contentsOf (decoy).empty());

        ASSERT_TRUE (swapped.deleteFile());
        ASSERT_TRUE (swapped.getSiblingFile (swapped.getFileName() + ".moved").moveFileTo (swapped));
    }
}

TEST_F (FolderPinsTest, AFolderTheRunMakesIsHeldFromThenOn)
{
    const FolderPins::Scope pins;
    const auto help = target.getChildFile ("data").getChildFile ("help");
    ASSERT_TRUE (FolderPins::pin (help).wasOk());
    ASSERT_TRUE (FileSystem::createFolder (help).wasOk());

    if (swapForALink (help, decoy))
    {
        EXPECT_TRUE (FolderPins::checkBeforeUse (help.getChildFile ("manual.pdf")).failed());
    }
}

TEST_F (FolderPinsTest, NothingIsHeldOrCheckedOutsideARun)
{
    ASSERT_TRUE (FolderPins::pin (target).wasOk());
    ASSERT_TRUE (target.moveFileTo (target.getSiblingFile ("moved")));
    makeLink (decoy, target);
    EXPECT_TRUE (FolderPins::checkBeforeUse (target.getChildFile ("=(Quibor)=.amxd")).wasOk());
}

TEST_F (FolderPinsTest, ALinkOnTheWayIsFollowedOnlyWhenTheSystemMadeIt)
{
    const auto link = scratch.getChildFile ("Linked Library");

    if (! makeLink (target.getParentDirectory(), link))
        GTEST_SKIP() << "links cannot be made here";

    const auto throughTheLink = link.getChildFile ("Max MIDI Effect");

    {
        const FolderPins::Scope pins;
        EXPECT_TRUE (FolderPins::pin (throughTheLink).wasOk());
    }

    if (! giveToAnotherAccount (link))
        GTEST_SKIP() << "the test cannot give a link to another account here";

    const FolderPins::Scope pins;
    const auto pinned = FolderPins::pin (throughTheLink);
    EXPECT_TRUE (pinned.failed());
    EXPECT_EQ (pinned.getErrorMessage(), FolderPins::untrustedLinkText (link));
}

TEST (SystemOwner, NoStandardAccountIsTrusted)
{
    for (const auto* owner : { "S-1-5-21-1-2-3-1001", "S-1-5-32-545", "65534", "" })
        EXPECT_FALSE (HeldEntry::isSystemOwner (owner)) << owner;
}
