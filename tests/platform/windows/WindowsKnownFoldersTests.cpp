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

    void setDebugPrivilege (bool enabled)
    {
        const auto token = ownToken (TOKEN_ADJUST_PRIVILEGES);
        TOKEN_PRIVILEGES change {};
        change.PrivilegeCount = 1;
        change.Privileges[0].Luid = debugPrivilege();
        change.Privileges[0].Attributes = enabled ? SE_PRIVILEGE_ENABLED : 0;
        ASSERT_TRUE (::AdjustTokenPrivileges (token.get(), FALSE, &change, 0, nullptr, nullptr));
        // Success that changed nothing: the token does not hold the privilege.
        ASSERT_EQ (::GetLastError(), static_cast<DWORD> (ERROR_SUCCESS));
    }

    void disableDebugPrivilege()
    {
        setDebugPrivilege (false);
    }

    TOKEN_STATISTICS statisticsOf (HANDLE token)
    {
        TOKEN_STATISTICS statistics {};
        DWORD size = 0;
        EXPECT_TRUE (::GetTokenInformation (token, TokenStatistics, &statistics, sizeof (statistics), &size)) << ::GetLastError();
        return statistics;
    }

    bool operator== (const LUID& one, const LUID& other)
    {
        return one.LowPart == other.LowPart && one.HighPart == other.HighPart;
    }

    WindowsHandle primaryTokenOf (DWORD processId)
    {
        const WindowsHandle process (::OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
        HANDLE token = nullptr;

        if (process.get() != nullptr)
            ::OpenProcessToken (process.get(), TOKEN_QUERY, &token);

        return WindowsHandle (token);
    }

    /** A window of the shell's class in a process of its own (Wine runs no
        shell), so that the search must reach another process to find its
        user; closed with the test at the latest. */
    class StandInShell
    {
    public:
        StandInShell()
        {
            const auto title = "QUIBOR stand-in shell " + juce::String ((int) ::GetCurrentProcessId());
            const auto commandLine = "\"" + juce::String (QUIBOR_STAND_IN_SHELL) + "\" " + title;
            const auto* wide = commandLine.toWideCharPointer();
            std::vector<wchar_t> writable (wide, wide + wcslen (wide) + 1);
            STARTUPINFOW startup {};
            startup.cb = sizeof (startup);
            PROCESS_INFORMATION started {};

            if (! ::CreateProcessW (nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
                return;

            process = WindowsHandle (started.hProcess);
            ::CloseHandle (started.hThread);
            processId = started.dwProcessId;
            const auto deadline = juce::Time::getMillisecondCounter() + 60000;

            for (;;)
            {
                window = ::FindWindowW (L"Progman", title.toWideCharPointer());

                if (window != nullptr || juce::Time::getMillisecondCounter() > deadline
                    || ::WaitForSingleObject (process.get(), 0) != WAIT_TIMEOUT)
                    return;

                juce::Thread::sleep (10);
            }
        }

        ~StandInShell()
        {
            if (window != nullptr)
                ::PostMessageW (window, WM_CLOSE, 0, 0);

            if (process.get() != nullptr && ::WaitForSingleObject (process.get(), 10000) != WAIT_OBJECT_0)
                ::TerminateProcess (process.get(), 1);
        }

        StandInShell (const StandInShell&) = delete;
        StandInShell& operator= (const StandInShell&) = delete;

        WindowsHandle process;
        DWORD processId = 0;
        HWND window = nullptr;
    };
}

namespace
{
    class DesktopUserSearch : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (shell.window, nullptr) << "the stand-in shell showed no window";
            ASSERT_NE (shell.processId, ::GetCurrentProcessId());
            standInShell = shell.window;
        }

        StandInShell shell;
        HWND standInShell = nullptr;
    };
}

// Every process under Wine is the desktop's own user, so the users alone
// cannot tell the shell's process from the test's: the token can.
TEST_F (DesktopUserSearch, FindsTheUserOfTheShellsProcess)
{
    // The checks of the privilege below see something: the token holds it,
    // and an enabled one reads as enabled.
    ASSERT_NO_FATAL_FAILURE (setDebugPrivilege (true));
    ASSERT_TRUE (isDebugPrivilegeEnabled());
    ASSERT_NO_FATAL_FAILURE (disableDebugPrivilege());
    ASSERT_FALSE (isDebugPrivilegeEnabled());
    const auto unchanged = statisticsOf (ownToken (TOKEN_QUERY).get()).ModifiedId;

    const auto accounts = DesktopUser::find (standInShell);

    EXPECT_TRUE (accounts.shellUser.startsWith ("S-1-")) << accounts.shellUser;
    EXPECT_EQ (accounts.shellUser, accounts.processUser);
    EXPECT_FALSE (statisticsOf (ownToken (TOKEN_QUERY).get()).ModifiedId == unchanged)
        << "the search never asked for the debug privilege, which another account's process needs";
    EXPECT_FALSE (isDebugPrivilegeEnabled()) << "the search leaves the debug privilege enabled";

    DWORD error = ERROR_SUCCESS;
    const auto token = DesktopUser::impersonationToken (standInShell, error);
    ASSERT_NE (token.get(), nullptr) << error;
    EXPECT_FALSE (isDebugPrivilegeEnabled()) << "opening the token leaves the debug privilege enabled";

    const auto shellsToken = primaryTokenOf (shell.processId);
    ASSERT_NE (shellsToken.get(), nullptr) << ::GetLastError();
    const auto tokenId = statisticsOf (token.get()).TokenId;
    EXPECT_TRUE (tokenId == statisticsOf (shellsToken.get()).TokenId) << "the token is not that of the shell's process";
    EXPECT_FALSE (tokenId == statisticsOf (ownToken (TOKEN_QUERY).get()).TokenId) << "the token is the test's own";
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
