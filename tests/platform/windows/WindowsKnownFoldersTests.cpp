#include "platform/KnownFolders.h"
#include "platform/WhoseFolders.h"
#include "platform/windows/DesktopUser.h"
#include "support/FolderSandbox.h"
#include "support/Wine.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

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
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    struct AccountsCase
    {
        const char* name;
        const char* shellUser;
        const char* processUser;
        bool anotherAccount;
    };

    std::ostream& operator<< (std::ostream& stream, const AccountsCase& accountsCase)
    {
        return stream << accountsCase.name;
    }

    constexpr auto standardUser = "S-1-5-21-1004336348-1177238915-682003330-1001";
    constexpr auto administrator = "S-1-5-21-1004336348-1177238915-682003330-500";

    const AccountsCase accountsCases[] = {
        { "sameUser", standardUser, standardUser, false },
        { "administratorForStandardUser", standardUser, administrator, true },
        // No shell window, or its process, token or user could not be had.
        { "shellUserUnknown", "", administrator, false },
        { "processUserUnknown", standardUser, "", false },
        { "neitherKnown", "", "", false },
    };

    class DesktopUserChoice : public testing::TestWithParam<AccountsCase>
    {};
}

TEST_P (DesktopUserChoice, TakesTheShellsFoldersOnlyForAnotherKnownAccount)
{
    const auto& param = GetParam();
    EXPECT_EQ (DesktopUser::isAnotherAccount ({ param.shellUser, param.processUser }), param.anotherAccount);
}

INSTANTIATE_TEST_SUITE_P (Accounts, DesktopUserChoice, testing::ValuesIn (accountsCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    LUID debugPrivilege()
    {
        LUID id {};
        ::LookupPrivilegeValueW (nullptr, L"SeDebugPrivilege", &id);
        return id;
    }

    WindowsHandle ownToken (DWORD access)
    {
        HANDLE token = nullptr;
        ::OpenProcessToken (::GetCurrentProcess(), access, &token);
        return WindowsHandle (token);
    }

    bool isDebugPrivilegeEnabled()
    {
        const auto token = ownToken (TOKEN_QUERY);
        DWORD size = 0;
        ::GetTokenInformation (token.get(), TokenPrivileges, nullptr, 0, &size);
        std::vector<BYTE> buffer (size);

        if (size == 0 || ! ::GetTokenInformation (token.get(), TokenPrivileges, buffer.data(), size, &size))
            return false;

        const auto& held = *reinterpret_cast<const TOKEN_PRIVILEGES*> (buffer.data());
        const auto id = debugPrivilege();

        for (DWORD i = 0; i < held.PrivilegeCount; ++i)
            if (held.Privileges[i].Luid.LowPart == id.LowPart && held.Privileges[i].Luid.HighPart == id.HighPart)
                return (held.Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;

        return false;
    }

    void disableDebugPrivilege()
    {
        const auto token = ownToken (TOKEN_ADJUST_PRIVILEGES);
        TOKEN_PRIVILEGES disabled {};
        disabled.PrivilegeCount = 1;
        disabled.Privileges[0].Luid = debugPrivilege();
        ASSERT_TRUE (::AdjustTokenPrivileges (token.get(), FALSE, &disabled, 0, nullptr, nullptr));
    }
}

namespace
{
    // Wine runs no shell window, and every process there is the desktop's
    // own user: a window of the test's own process stands in for the shell,
    // so that every call of the search runs for real.
    class DesktopUserSearch : public testing::Test
    {
    protected:
        void SetUp() override
        {
            standInShell = ::CreateWindowExW (0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            ASSERT_NE (standInShell, nullptr);
        }

        void TearDown() override { ::DestroyWindow (standInShell); }

        HWND standInShell = nullptr;
    };
}

TEST_F (DesktopUserSearch, FindsTheUserOfTheShellsProcess)
{
    ASSERT_NO_FATAL_FAILURE (disableDebugPrivilege());

    const auto accounts = DesktopUser::find (standInShell);

    EXPECT_TRUE (accounts.shellUser.startsWith ("S-1-")) << accounts.shellUser;
    EXPECT_EQ (accounts.shellUser, accounts.processUser);
    EXPECT_FALSE (isDebugPrivilegeEnabled()) << "the search leaves the debug privilege enabled";

    DWORD error = ERROR_SUCCESS;
    EXPECT_NE (DesktopUser::impersonationToken (standInShell, error).get(), nullptr) << error;
    EXPECT_FALSE (isDebugPrivilegeEnabled()) << "opening the token leaves the debug privilege enabled";
}

TEST_F (DesktopUserSearch, WithoutAShellWindowKeepsTheProcesssFolders)
{
    const auto accounts = DesktopUser::find (nullptr);

    EXPECT_EQ (accounts.shellUser, juce::String());
    EXPECT_TRUE (accounts.processUser.startsWith ("S-1-")) << accounts.processUser;

    DWORD error = ERROR_SUCCESS;
    EXPECT_EQ (DesktopUser::impersonationToken (nullptr, error).get(), nullptr);
    EXPECT_NE (error, static_cast<DWORD> (ERROR_SUCCESS));

    // Wine runs no shell window; on Windows the tests run as the desktop's
    // own user. Either way the folders are plainly the process's own.
    if (runsUnderWine())
    {
        EXPECT_EQ (::GetShellWindow(), nullptr);
    }

    EXPECT_EQ (WhoseFolders::notes(), juce::StringArray());
}

namespace
{
    struct PerUserFolderCase
    {
        const char* name;
        KnownFolders::Folder folder;
        const KNOWNFOLDERID* shellFolder;
        juce::File::SpecialLocationType jucesFolder;
    };

    std::ostream& operator<< (std::ostream& stream, const PerUserFolderCase& folderCase)
    {
        return stream << folderCase.name;
    }

    const PerUserFolderCase perUserFolderCases[] = {
        { "roamingAppData", KnownFolders::Folder::roamingAppData, &FOLDERID_RoamingAppData, juce::File::userApplicationDataDirectory },
        { "documents", KnownFolders::Folder::documents, &FOLDERID_Documents, juce::File::userDocumentsDirectory },
    };

    class DesktopUsersFolders : public DesktopUserSearch, public testing::WithParamInterface<PerUserFolderCase>
    {};
}

// The shell asked with the token of the shell's user gives that user's
// folders; for the process's own user they are the ones JUCE has always given.
TEST_P (DesktopUsersFolders, AreTodaysForTheProcesssOwnUser)
{
    const auto& param = GetParam();
    const auto todays = juce::File::getSpecialLocation (param.jucesFolder);
    ASSERT_NE (todays, juce::File());

    DWORD error = ERROR_SUCCESS;
    const auto shellToken = DesktopUser::impersonationToken (standInShell, error);
    ASSERT_NE (shellToken.get(), nullptr) << error;

    EXPECT_EQ (DesktopUser::knownFolder (*param.shellFolder, shellToken.get()).getFullPathName(), todays.getFullPathName());
    EXPECT_EQ (KnownFolders::get (param.folder).getFullPathName(), todays.getFullPathName());
}

INSTANTIATE_TEST_SUITE_P (Folders, DesktopUsersFolders, testing::ValuesIn (perUserFolderCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
