#include "platform/KnownFolders.h"
#include "support/FolderSandbox.h"

#include <windows.h>
#include <shlobj.h>

namespace
{
    struct KnownFolderCase
    {
        const char* name;
        KnownFolders::Folder folder;
        const KNOWNFOLDERID* shellFolder;
    };

    std::ostream& operator<< (std::ostream& stream, const KnownFolderCase& folderCase)
    {
        return stream << folderCase.name;
    }

    const KnownFolderCase knownFolderCases[] = {
        { "roamingAppData", KnownFolders::Folder::roamingAppData, &FOLDERID_RoamingAppData },
        { "commonAppData", KnownFolders::Folder::commonAppData, &FOLDERID_ProgramData },
        { "documents", KnownFolders::Folder::documents, &FOLDERID_Documents },
        { "programFiles", KnownFolders::Folder::programFiles, &FOLDERID_ProgramFiles },
    };

    juce::File shellPathOf (const KNOWNFOLDERID& id)
    {
        PWSTR path = nullptr;

        if (FAILED (::SHGetKnownFolderPath (id, 0, nullptr, &path)))
            return {};

        const juce::File folder { juce::String (path) };
        ::CoTaskMemFree (path);
        return folder;
    }

    class WindowsKnownFolders : public FolderSandbox, public testing::WithParamInterface<KnownFolderCase>
    {};
}

TEST_P (WindowsKnownFolders, AreTheShellsFolders)
{
    const auto& param = GetParam();
    const auto expected = shellPathOf (*param.shellFolder);
    ASSERT_NE (expected, juce::File());

    const auto folder = KnownFolders::get (param.folder);
    EXPECT_EQ (folder.getFullPathName(), expected.getFullPathName());
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (KnownFolders::simulationRoot(), juce::File());
}

INSTANTIATE_TEST_SUITE_P (Folders, WindowsKnownFolders, testing::ValuesIn (knownFolderCases),
                          [] (const auto& info) { return std::string (info.param.name); });
