#include "environment/Environment.h"
#include "environment/Log.h"
#include "platform/KnownFolders.h"
#include "support/Sandbox.h"

namespace
{
    const char* const treeInCreationOrder[] = { "log", "asset", "data", "theme", "help", "data/backup", "download" };

    class EnvironmentTree : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            Environment::makerName = "Tessarove";
            Environment::productName = "Quibor";
            dataRoot = scratch.getChildFile ("Data Root");
        }

        void prepare()
        {
            ASSERT_TRUE (Environment::createDataRoot (dataRoot));
            Environment::setupDirectories ("quibor.db");
        }

        juce::File dataRoot;
    };
}

TEST_F (EnvironmentTree, DataLocationsFollowTheKnownFolders)
{
    const auto user = KnownFolders::get (KnownFolders::Folder::roamingAppData).getChildFile ("Tessarove/Quibor");
    const auto common = KnownFolders::get (KnownFolders::Folder::commonAppData).getChildFile ("Tessarove/Quibor");

    EXPECT_EQ (Environment::userDataLocation(), user);
    EXPECT_EQ (Environment::dataLocationFor (2), user);

    for (const auto id : { 1, 0, 3, -1 })
        EXPECT_EQ (Environment::dataLocationFor (id), common) << id;
}

TEST_F (EnvironmentTree, SetDataRootTellsWhetherThePathExists)
{
    Environment::setDataRoot (dataRoot);
    EXPECT_FALSE (Environment::dataRootAvailable);

    writeFile (dataRoot, "a plain file with the root's name counts as existing");
    Environment::setDataRoot (dataRoot);
    EXPECT_TRUE (Environment::dataRootAvailable);

    Environment::setDataRoot (juce::File());
    EXPECT_FALSE (Environment::dataRootAvailable);
}

TEST_F (EnvironmentTree, SetupDirectoriesDerivesThePathsWithoutCreatingThem)
{
    Environment::setupDirectories ("quibor.db");
    EXPECT_EQ (Environment::databaseFile, juce::File());

    prepare();

    EXPECT_EQ (Environment::logDir, dataRoot.getChildFile ("log"));
    EXPECT_EQ (Environment::assetDir, dataRoot.getChildFile ("asset"));
    EXPECT_EQ (Environment::themeDir, dataRoot.getChildFile ("theme"));
    EXPECT_EQ (Environment::helpDir, dataRoot.getChildFile ("help"));
    EXPECT_EQ (Environment::dataDir, dataRoot.getChildFile ("data"));
    EXPECT_EQ (Environment::downloadDir, dataRoot.getChildFile ("download"));
    EXPECT_EQ (Environment::backupDir, dataRoot.getChildFile ("data/backup"));
    EXPECT_EQ (Environment::databaseFile, dataRoot.getChildFile ("data/quibor.db"));
    EXPECT_FALSE (Environment::logDir.exists());
}

TEST_F (EnvironmentTree, CheckCreatesTheWholeTreeAndIsRepeatable)
{
    prepare();

    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_TRUE (Environment::checkFilesAndDirectories());

        for (const auto* folder : treeInCreationOrder)
            EXPECT_TRUE (dataRoot.getChildFile (folder).isDirectory()) << folder;
    }

    EXPECT_TRUE (Environment::lastErrorMessage.isEmpty());
}

TEST_F (EnvironmentTree, TheNewTreeTakesTheLinesLoggedBeforeIt)
{
    writeLog ("before the data root", "Source.method");
    prepare();

    ASSERT_TRUE (Environment::checkFilesAndDirectories());
    EXPECT_NE (readBytes (dataRoot.getChildFile ("log/quibor.log")).find ("|++|before the data root (Source.method)\r\n"),
               std::string::npos);
}

TEST_F (EnvironmentTree, CheckStopsAtTheFirstFolderThatCannotBeCreated)
{
    prepare();
    // A plain file named "data" counts as existing; "backup" inside it cannot be made.
    writeFile (dataRoot.getChildFile ("data"), "not a folder");

    EXPECT_FALSE (Environment::checkFilesAndDirectories());
    EXPECT_EQ (Environment::lastErrorMessage,
               "path '" + dataRoot.getChildFile ("data/backup").getFullPathName() + "' not available and couldn't be created.");
    EXPECT_EQ (Environment::lastErrorSource, "Environment::checkFilesAndDirectories");
    EXPECT_TRUE (dataRoot.getChildFile ("help").isDirectory());
    EXPECT_FALSE (dataRoot.getChildFile ("download").exists());
}

TEST_F (EnvironmentTree, CheckWithoutAnAvailableRootRecordsNothing)
{
    EXPECT_FALSE (Environment::checkFilesAndDirectories());
    EXPECT_TRUE (Environment::lastErrorMessage.isEmpty());
    EXPECT_TRUE (Environment::lastErrorSource.isEmpty());
}
