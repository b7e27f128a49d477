#include "platform/KnownFolders.h"
#include "support/Sandbox.h"

namespace
{
    struct FolderCase
    {
        KnownFolders::Folder folder;
        const char* relativePath;
    };

    const FolderCase folderCases[] = {
        { KnownFolders::Folder::roamingAppData, "AppData/Roaming" },
        { KnownFolders::Folder::commonAppData,  "ProgramData" },
        { KnownFolders::Folder::documents,      "Documents" },
        { KnownFolders::Folder::programFiles,   "Program Files" },
    };
}

using KnownFoldersSimulation = Sandbox;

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
