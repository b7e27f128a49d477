// Links planted before the run, told apart by their owner. Windows has no
// owner for a test to give a link, and Wine makes no Windows links: these
// run natively only.

#include "FolderTakeover.h"
#include "ProductFiles.h"
#include "SwappedFolder.h"
#include "platform/FileSystem.h"
#include "support/Link.h"

#include <unistd.h>

namespace
{
    // The account that owns nothing, as a standard account owns its own links.
    constexpr uid_t standardAccount = 65534;

    bool giveToTheStandardAccount (const juce::File& link)
    {
        return ::lchown (link.getFullPathName().toRawUTF8(), standardAccount, standardAccount) == 0;
    }

    /** Only root can give a link to another account, and only root's links are an administrator's. */
    class LinkOwners : public FolderTakeover
    {
    protected:
        void SetUp() override
        {
            FolderTakeover::SetUp();

            if (::geteuid() != 0)
                GTEST_SKIP() << "only root can give a link to another account";
        }
    };

    class FolderLinkedByTheUser : public LinkOwners, public testing::WithParamInterface<RunFolder>
    {};
}

// The person at the desk moved the folder and linked its name to the new place.
TEST_P (FolderLinkedByTheUser, IsRefusedBeforeAnythingIsWritten)
{
    const auto folder = GetParam().folder (settings);
    const auto decoy = decoyOf (folder);
    const SwappedFolder linked (folder, decoy);
    ASSERT_TRUE (linked.isLinked()) << folder.getFullPathName();
    ASSERT_TRUE (giveToTheStandardAccount (folder));
    const auto decoyBefore = contentsOf (decoy);
    const auto before = filesButTheLog();

    const auto installed = install();
    const auto decoyChanges = changes (decoyBefore, contentsOf (decoy));
    EXPECT_TRUE (decoyChanges.isEmpty()) << "the run wrote where the link leads:\n" << decoyChanges;

    // Max's cache is only tidied: a link on its way leaves it as it is, and the run goes on.
    if (GetParam().isPlugInCache())
    {
        EXPECT_TRUE (installed) << settings.errorMessage;
        EXPECT_TRUE (folder.isSymbolicLink());
        return;
    }

    EXPECT_FALSE (installed) << "the run went on past a link the user planted";
    EXPECT_TRUE (settings.errorMessage.contains (folder.getFullPathName())) << settings.errorMessage;
    const auto writes = changes (before, filesButTheLog());
    EXPECT_TRUE (writes.isEmpty()) << "the run wrote before it stopped:\n" << writes;
}

INSTANTIATE_TEST_SUITE_P (Faults, FolderLinkedByTheUser, testing::ValuesIn (runFolders()),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// The run deletes Max's cache file: the link may go, never what it leads to.
TEST_F (LinkOwners, ACacheFileLinkedByTheUserKeepsWhatItLeadsToWhole)
{
    const auto cacheFile = plugInCache (false).getChildFile ("Quibor.vst3info");
    const auto target = scratch.getChildFile ("decoy/Quibor.vst3info");
    writeFile (target, "a file of the user's choice");
    ASSERT_TRUE (cacheFile.deleteFile());
    ASSERT_TRUE (makeLink (target, cacheFile));
    ASSERT_TRUE (giveToTheStandardAccount (cacheFile));

    install();

    EXPECT_EQ (readBytes (target), "a file of the user's choice") << settings.errorMessage;
}

namespace
{
    RunFolder runFolderNamed (const juce::String& name)
    {
        for (const auto& folder : runFolders())
            if (name == folder.name)
                return folder;

        return {};
    }

    // Outside the data tree, where the installer follows links.
    const RunFolder administratorsFolders[] = { runFolderNamed ("MaxFolder"), runFolderNamed ("Vst3Folder") };

    class FolderLinkedByAnAdministrator : public LinkOwners, public testing::WithParamInterface<RunFolder>
    {};
}

// An administrator's link is the system's own arrangement (a library on another drive).
TEST_P (FolderLinkedByAnAdministrator, IsFollowed)
{
    const auto folder = GetParam().folder (settings);
    const auto target = scratch.getChildFile ("elsewhere").getChildFile (folder.getFileName());
    ASSERT_TRUE (folder.copyDirectoryTo (target));
    const SwappedFolder linked (folder, target);
    ASSERT_TRUE (linked.isLinked()) << folder.getFullPathName();

    EXPECT_TRUE (install()) << settings.errorMessage;
    EXPECT_TRUE (FileSystem::isLink (folder));

    const ProductFiles files (settings);
    files.expectAllNew();
}

INSTANTIATE_TEST_SUITE_P (Faults, FolderLinkedByAnAdministrator, testing::ValuesIn (administratorsFolders),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
