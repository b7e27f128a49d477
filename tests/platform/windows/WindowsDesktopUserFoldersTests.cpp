#include "platform/windows/DesktopUserFolders.h"
#include "platform/windows/UserShellFolders.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <utility>
#include <vector>

namespace
{
    constexpr auto standardUser = "S-1-5-21-1004336348-1177238915-682003330-1001";
    constexpr auto administrator = "S-1-5-21-1004336348-1177238915-682003330-500";

    constexpr auto shellsFolder = "C:\\Users\\desktop\\Documents";
    constexpr auto registrysFolder = "D:\\Redirected\\desktop\\Documents";
    constexpr auto processesFolder = "C:\\Users\\admin\\Documents";

    constexpr auto tokenRefused = "the token was refused";
    constexpr auto registryRefused = "the registry value was refused";

    struct ChoiceCase
    {
        const char* name;
        const char* shellUser;
        const char* processUser;
        bool shellAnswers;
        bool registryAnswers;
        const char* expectedFolder;
        std::vector<const char*> noteSays;
        bool asksTheShell;
        bool asksTheRegistry;
    };

    std::ostream& operator<< (std::ostream& stream, const ChoiceCase& choiceCase)
    {
        return stream << choiceCase.name;
    }

    const ChoiceCase choiceCases[] = {
        { "sameAccount", standardUser, standardUser, true, true, processesFolder, {}, false, false },
        { "shellUserUnknown", "", administrator, true, true, processesFolder, {}, false, false },
        { "anotherAccountWithToken",
          standardUser,
          administrator,
          true,
          true,
          shellsFolder,
          { "Documents", standardUser, "with its token" },
          true,
          false },
        { "anotherAccountWithoutTokenWithRegistry",
          standardUser,
          administrator,
          false,
          true,
          registrysFolder,
          { "Documents", standardUser, "registry", tokenRefused },
          true,
          true },
        { "neither",
          standardUser,
          administrator,
          false,
          false,
          processesFolder,
          { "Documents", "own account", administrator, standardUser, tokenRefused, registryRefused },
          true,
          true },
    };

    class DesktopUserFolderChoice : public testing::TestWithParam<ChoiceCase>
    {};
}

TEST_P (DesktopUserFolderChoice, FallsBackInTurnAndSaysWhose)
{
    const auto& param = GetParam();
    bool askedTheShell = false;
    bool askedTheRegistry = false;

    const DesktopUserFolders::Sources sources {
        { param.shellUser, param.processUser },
        [&]
        {
            askedTheShell = true;
            return param.shellAnswers ? FoundFolder { juce::File (shellsFolder), {} } : FoundFolder { {}, tokenRefused };
        },
        [&]
        {
            askedTheRegistry = true;
            return param.registryAnswers ? FoundFolder { juce::File (registrysFolder), {} } : FoundFolder { {}, registryRefused };
        },
        [] { return juce::File (processesFolder); },
    };

    const auto choice = DesktopUserFolders::choose ("Documents", sources);

    EXPECT_EQ (choice.folder.getFullPathName(), juce::String (param.expectedFolder));
    EXPECT_EQ (askedTheShell, param.asksTheShell);
    EXPECT_EQ (askedTheRegistry, param.asksTheRegistry);
    EXPECT_EQ (choice.note.isEmpty(), param.noteSays.empty()) << choice.note;

    for (const auto* part : param.noteSays)
        EXPECT_TRUE (choice.note.contains (part)) << "\"" << part << "\" missing from: " << choice.note;
}

INSTANTIATE_TEST_SUITE_P (Ways, DesktopUserFolderChoice, testing::ValuesIn (choiceCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    const juce::String shellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const juce::String profileListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

    struct RegistryCase
    {
        const char* name;
        const char* written;
        DWORD type;
        const char* value;
        const char* profile;
        const char* asked;
        const char* expected;
        const char* whyNotSays;
    };

    std::ostream& operator<< (std::ostream& stream, const RegistryCase& registryCase)
    {
        return stream << registryCase.name;
    }

    constexpr auto profile = "C:\\Users\\quibor-desktop";

    const RegistryCase registryCases[] = {
        { "profileExpanded", "Personal", REG_EXPAND_SZ, "%USERPROFILE%\\Documents", profile, "Personal",
          "C:\\Users\\quibor-desktop\\Documents", "" },
        { "profileNamedInAnyCase", "Personal", REG_EXPAND_SZ, "%userprofile%\\Documents", profile, "Personal",
          "C:\\Users\\quibor-desktop\\Documents", "" },
        { "profileOnTheSystemDrive", "AppData", REG_EXPAND_SZ, "%USERPROFILE%\\AppData\\Roaming", "%SystemDrive%\\Users\\quibor-desktop",
          "AppData", "%SystemDrive%\\Users\\quibor-desktop\\AppData\\Roaming", "" },
        { "machineVariable", "Personal", REG_EXPAND_SZ, "%SystemDrive%\\Shared Documents", nullptr, "Personal",
          "%SystemDrive%\\Shared Documents", "" },
        { "plainText", "Personal", REG_SZ, "D:\\Documents of the desktop", nullptr, "Personal", "D:\\Documents of the desktop", "" },
        { "share", "Personal", REG_SZ, "\\\\server\\home\\desktop\\Documents", nullptr, "Personal", "\\\\server\\home\\desktop\\Documents",
          "" },
        { "plainTextIsNotExpanded", "Personal", REG_SZ, "%USERPROFILE%\\Documents", profile, "Personal", nullptr, "not a full path" },
        { "notText", "Personal", REG_DWORD, "", profile, "Personal", nullptr, "not text" },
        { "empty", "Personal", REG_EXPAND_SZ, "", profile, "Personal", nullptr, "empty" },
        { "relative", "Personal", REG_EXPAND_SZ, "Documents", profile, "Personal", nullptr, "not a full path" },
        { "relativeToADrive", "Personal", REG_SZ, "C:Documents", profile, "Personal", nullptr, "not a full path" },
        { "withoutADrive", "Personal", REG_SZ, "\\Users\\quibor-desktop\\Documents", profile, "Personal", nullptr, "not a full path" },
        { "missing", "AppData", REG_EXPAND_SZ, "%USERPROFILE%\\AppData\\Roaming", profile, "Personal", nullptr, "not there" },
        { "noProfileRecorded", "Personal", REG_EXPAND_SZ, "%USERPROFILE%\\Documents", nullptr, "Personal", nullptr, "no profile" },
        { "relativeProfile", "Personal", REG_EXPAND_SZ, "%USERPROFILE%\\Documents", "Users\\quibor-desktop", "Personal", nullptr,
          "no profile" },
        // The refusal itself: "HOMEDRIVE" alone is also in the text of a value left unexpanded.
        { "variableOfTheInstallersAccount", "Personal", REG_EXPAND_SZ, "%HOMEDRIVE%%HOMEPATH%\\Documents", profile, "Personal", nullptr,
          "cannot be expanded: it names %HOMEDRIVE%, whose value the installer has for its own account only" },
    };

    // Keys for an account that exists nowhere else, made for the test and
    // removed after it; the SID carries the process id, so no two runs meet.
    class UserShellFoldersRegistry : public testing::TestWithParam<RegistryCase>
    {
    protected:
        void TearDown() override
        {
            for (const auto& [root, path] : keysMade())
            {
                ::RegDeleteTreeW (root, path.toWideCharPointer());
                HKEY key = nullptr;
                EXPECT_NE (::RegOpenKeyExW (root, path.toWideCharPointer(), 0, KEY_READ, &key), ERROR_SUCCESS) << path;
            }
        }

        std::vector<std::pair<HKEY, juce::String>> keysMade() const
        {
            return { { HKEY_USERS, sid }, { HKEY_LOCAL_MACHINE, profileListKey + "\\" + sid } };
        }

        static void write (HKEY root, const juce::String& path, const juce::String& name, DWORD type, const juce::String& value)
        {
            HKEY key = nullptr;
            ASSERT_EQ (::RegCreateKeyExW (root, path.toWideCharPointer(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                       ERROR_SUCCESS)
                << path;

            const DWORD number = 0;
            const auto* text = value.toWideCharPointer();
            const auto* data = type == REG_DWORD ? reinterpret_cast<const BYTE*> (&number) : reinterpret_cast<const BYTE*> (text);
            const auto size = type == REG_DWORD ? sizeof (number) : (std::wcslen (text) + 1) * sizeof (wchar_t);

            EXPECT_EQ (::RegSetValueExW (key, name.toWideCharPointer(), 0, type, data, static_cast<DWORD> (size)), ERROR_SUCCESS) << name;
            ::RegCloseKey (key);
        }

        const juce::String sid = "S-1-5-21-3141592653-589793238-462643383-" + juce::String (static_cast<int> (::GetCurrentProcessId()));
    };

    juce::String withSystemDrive (const char* path)
    {
        return juce::String (path).replace ("%SystemDrive%", juce::SystemStats::getEnvironmentVariable ("SystemDrive", {}));
    }
}

TEST_P (UserShellFoldersRegistry, GiveTheAccountsOwnFolderOrRefuse)
{
    const auto& param = GetParam();
    ASSERT_NO_FATAL_FAILURE (write (HKEY_USERS, sid + "\\" + shellFoldersKey, param.written, param.type, param.value));

    if (param.profile != nullptr)
    {
        ASSERT_NO_FATAL_FAILURE (write (HKEY_LOCAL_MACHINE, profileListKey + "\\" + sid, "ProfileImagePath", REG_EXPAND_SZ, param.profile));
    }

    const auto found = UserShellFolders::read (sid, param.asked);

    if (param.expected == nullptr)
    {
        EXPECT_EQ (found.folder, juce::File()) << found.folder.getFullPathName();
        EXPECT_TRUE (found.whyNot.contains (param.whyNotSays)) << found.whyNot;
        EXPECT_TRUE (found.whyNot.contains (param.asked)) << found.whyNot;
    }
    else
    {
        EXPECT_EQ (found.folder.getFullPathName(), withSystemDrive (param.expected)) << found.whyNot;
    }
}

INSTANTIATE_TEST_SUITE_P (Values, UserShellFoldersRegistry, testing::ValuesIn (registryCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
