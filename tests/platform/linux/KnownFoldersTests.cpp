#include "platform/KnownFolders.h"
#include "support/FolderSandbox.h"

namespace
{
    struct FolderCase
    {
        KnownFolders::Folder folder;
        const char* relativePath;
    };

    const FolderCase folderCases[] = {
        { KnownFolders::Folder::roamingAppData, "AppData/Roaming" },
        { KnownFolders::Folder::commonAppData, "ProgramData" },
        { KnownFolders::Folder::documents, "Documents" },
        { KnownFolders::Folder::programFiles, "Program Files" },
    };
}

using KnownFoldersSimulation = FolderSandbox;

TEST_F (KnownFoldersSimulation, EveryFolderLiesUnderTheConfiguredRootAndExists)
{
    EXPECT_EQ (KnownFolders::simulationRoot(), root);

    for (const auto& folderCase : folderCases)
    {
        const auto folder = KnownFolders::get (folderCase.folder);
        EXPECT_EQ (folder, root.getChildFile (folderCase.relativePath)) << folderCase.relativePath;
        EXPECT_TRUE (folder.isDirectory()) << folderCase.relativePath;
    }
}

TEST_F (KnownFoldersSimulation, WithoutTheVariableTheRootIsInTheHomeFolder)
{
    ::unsetenv ("QUIBOR_WINDOWS_ROOT");

    EXPECT_EQ (KnownFolders::simulationRoot(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".quibor-windows"));
}

// The folder chooser sets the working folder; a root given relative to it
// must stay where it was when the program started.
TEST_F (KnownFoldersSimulation, ARelativeRootStaysWhereTheProgramStarted)
{
    const auto startFolder = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (scratch.getChildFile ("elsewhere").createDirectory().wasOk());
    ASSERT_TRUE (root.setAsCurrentWorkingDirectory());
    ::setenv ("QUIBOR_WINDOWS_ROOT", "relative root", 1);

    const auto first = KnownFolders::get (KnownFolders::Folder::documents);
    ASSERT_TRUE (scratch.getChildFile ("elsewhere").setAsCurrentWorkingDirectory());
    const auto afterTheChooser = KnownFolders::get (KnownFolders::Folder::documents);
    startFolder.setAsCurrentWorkingDirectory();

    EXPECT_EQ (first, root.getChildFile ("relative root/Documents"));
    EXPECT_EQ (afterTheChooser, first);
    EXPECT_FALSE (scratch.getChildFile ("elsewhere/relative root").exists()) << "folders appeared outside the root";
}
