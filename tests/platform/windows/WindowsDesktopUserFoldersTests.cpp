/*
 * Checks how the documents folder of the desktop's user is found when the installer may run under
 * another account. The first suite gives DesktopUserFolders::choose fake sources and follows which
 * of them it asks, in what order, and what it says of the outcome. The other two write real
 * registry keys for an invented account, let UserShellFolders::read resolve a folder from them,
 * and compare the folder or the reason for refusing. Both registry suites share AccountKeys, which
 * writes the values and removes the keys after each test. Creating keys under HKEY_USERS and
 * HKEY_LOCAL_MACHINE needs an account with the rights to do so.
 */
#include "platform/windows/DesktopUserFolders.h"
#include "platform/windows/UserShellFolders.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The two SIDs differ in their last part only, and neither contains the other, so a search of
    // the note tells which account it names.
    constexpr auto standardUser = "S-1-5-21-1004336348-1177238915-682003330-1001";
    constexpr auto administrator = "S-1-5-21-1004336348-1177238915-682003330-500";

    // Each source has a folder of its own, so the folder chosen shows which source it came from.
    constexpr auto shellsFolder = "C:\\Users\\desktop\\Documents";
    constexpr auto registrysFolder = "D:\\Redirected\\desktop\\Documents";
    constexpr auto processesFolder = "C:\\Users\\admin\\Documents";

    constexpr auto tokenRefused = "the token was refused";
    constexpr auto registryRefused = "the registry value was refused";

    struct ChoiceCase
    {
        const char* name;
        // Empty when the shell's user is not known; choose then has to stay with the process's own
        // folder and ask nobody.
        const char* shellUser;
        const char* processUser;
        bool shellAnswers;
        bool registryAnswers;
        const char* expectedFolder;
        // Each part has to occur somewhere in the note. An empty list means that the note itself
        // must be empty.
        std::vector<const char*> noteSays;
        bool asksTheShell;
        bool asksTheRegistry;
        // Set only when both other sources refuse. It is then the registry's reason, the last one
        // met, while the note carries both reasons.
        const char* fallbackReason;
    };

    std::ostream& operator<< (std::ostream& stream, const ChoiceCase& choiceCase)
    {
        return stream << choiceCase.name;
    }

    // The rows go down the chain: the same or an unknown account keeps the process's folder,
    // another account gets the shell's answer, then the registry's, and the process's folder again
    // when both refuse. In the third row the registry would answer too, but must not be asked,
    // since the token was enough.
    const ChoiceCase choiceCases[] = {
        { "sameAccount", standardUser, standardUser, true, true, processesFolder, {}, false, false, "" },
        { "shellUserUnknown", "", administrator, true, true, processesFolder, {}, false, false, "" },
        { "anotherAccountWithToken",
          standardUser,
          administrator,
          true,
          true,
          shellsFolder,
          { "Documents", standardUser, "with its token" },
          true,
          false,
          "" },
        { "anotherAccountWithoutTokenWithRegistry",
          standardUser,
          administrator,
          false,
          true,
          registrysFolder,
          { "Documents", standardUser, "registry", tokenRefused },
          true,
          true,
          "" },
        { "neither",
          standardUser,
          administrator,
          false,
          false,
          processesFolder,
          { "Documents", "own account", administrator, standardUser, tokenRefused, registryRefused },
          true,
          true,
          registryRefused },
    };

    class DesktopUserFolderChoice : public testing::TestWithParam<ChoiceCase>
    {};
}

TEST_P (DesktopUserFolderChoice, FallsBackInTurnAndSaysWhose)
{
    const auto& param = GetParam();
    bool askedTheShell = false;
    bool askedTheRegistry = false;

    // The order is that of the fields: the two accounts, the folder by token, the folder by
    // registry, the process's own folder. The first two lambdas set their flags through
    // references, so the flags mean something only after choose has returned.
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
    // Checked both ways: a folder from the process's own account without a fallback must leave no
    // note, and the other cases must leave one.
    EXPECT_EQ (choice.note.isEmpty(), param.noteSays.empty()) << choice.note;
    EXPECT_EQ (choice.fallbackReason, juce::String (param.fallbackReason));

    for (const auto* part : param.noteSays)
        EXPECT_TRUE (choice.note.contains (part)) << "\"" << part << "\" missing from: " << choice.note;
}

// The case name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, and must be unique in the table.
INSTANTIATE_TEST_SUITE_P (Ways, DesktopUserFolderChoice, testing::ValuesIn (choiceCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    // Relative to the account's own key under HKEY_USERS, whereas the profile list below is under
    // HKEY_LOCAL_MACHINE and has one subkey for each SID.
    const juce::String shellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const juce::String profileListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

    struct RegistryCase
    {
        const char* name;
        // The value name that is put into the registry. It differs from the one asked for only in
        // the case "missing", where the read has to find nothing.
        const char* written;
        DWORD type;
        const char* value;
        // Null leaves ProfileImagePath unwritten, so the account has no profile to expand
        // %USERPROFILE% with.
        const char* profile;
        const char* asked;
        // Null means that the read has to refuse; only then is whyNotSays looked for in the
        // reason.
        const char* expected;
        const char* whyNotSays;
    };

    std::ostream& operator<< (std::ostream& stream, const RegistryCase& registryCase)
    {
        return stream << registryCase.name;
    }

    constexpr auto profile = "C:\\Users\\quibor-desktop";

    // The type decides on expansion: "%USERPROFILE%\Documents" becomes
    // C:\Users\quibor-desktop\Documents as REG_EXPAND_SZ, but as REG_SZ it stays as written and is
    // refused for not being a full path. A share counts as a full path, while "C:Documents" and
    // "\Users\..." do not.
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
    class AccountKeys : public testing::Test
    {
    protected:
        // Runs after a failed assertion too. Deleting a key that the case never made simply fails,
        // so the result is not looked at; what counts is that neither key can be opened
        // afterwards. The SID is the same for each test of a run, so keys left behind would reach
        // the next case.
        void TearDown() override
        {
            for (const auto& [root, path] : keysMade())
            {
                ::RegDeleteTreeW (root, path.toWideCharPointer());
                HKEY key = nullptr;
                EXPECT_NE (::RegOpenKeyExW (root, path.toWideCharPointer(), 0, KEY_READ, &key), ERROR_SUCCESS) << path;
            }
        }

        // The tops of the two trees that the tests write into. A test that writes anywhere else
        // has to add its key here, or the key outlives the run.
        std::vector<std::pair<HKEY, juce::String>> keysMade() const
        {
            return { { HKEY_USERS, sid }, { HKEY_LOCAL_MACHINE, profileListKey + "\\" + sid } };
        }

        // Creates the missing keys along the path as well. A failed ASSERT only leaves this
        // function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test too. The value
        // comes as a std::wstring because that can carry a NUL in its middle.
        static void write (HKEY root, const juce::String& path, const juce::String& name, DWORD type, const std::wstring& value)
        {
            HKEY key = nullptr;
            ASSERT_EQ (::RegCreateKeyExW (root, path.toWideCharPointer(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                       ERROR_SUCCESS)
                << path;

            const DWORD number = 0;
            // For REG_DWORD the text is ignored and a zero is written, which is enough for a value
            // that is not text.
            const auto* data = type == REG_DWORD ? reinterpret_cast<const BYTE*> (&number) : reinterpret_cast<const BYTE*> (value.c_str());
            // The size is in bytes and includes the closing NUL: "C:" gives (2 + 1) * 2 = 6. It is
            // taken from size(), so characters after a NUL inside the value are counted and
            // written.
            const auto size = type == REG_DWORD ? sizeof (number) : (value.size() + 1) * sizeof (wchar_t);

            // Only an EXPECT, so that the key is still closed when the write fails.
            EXPECT_EQ (::RegSetValueExW (key, name.toWideCharPointer(), 0, type, data, static_cast<DWORD> (size)), ERROR_SUCCESS) << name;
            ::RegCloseKey (key);
        }

        // For text without a NUL inside: the conversion goes through a pointer and would stop at
        // the first one.
        static void write (HKEY root, const juce::String& path, const juce::String& name, DWORD type, const juce::String& value)
        {
            write (root, path, name, type, std::wstring (value.toWideCharPointer()));
        }

        const juce::String sid = "S-1-5-21-3141592653-589793238-462643383-" + juce::String (static_cast<int> (::GetCurrentProcessId()));
    };

    // AccountKeys is already a testing::Test, so only the parameter interface is added;
    // TestWithParam would bring in a second Test base.
    class UserShellFoldersRegistry : public AccountKeys, public testing::WithParamInterface<RegistryCase>
    {};

    // Puts this machine's system drive into an expected path, so the cases hold where Windows is
    // not on C: as well.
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
        // Written as expandable text, since one case records the profile itself as
        // "%SystemDrive%\Users\quibor-desktop" and expects the drive to be filled in.
        ASSERT_NO_FATAL_FAILURE (write (HKEY_LOCAL_MACHINE, profileListKey + "\\" + sid, "ProfileImagePath", REG_EXPAND_SZ, param.profile));
    }

    const auto found = UserShellFolders::read (sid, param.asked);

    if (param.expected == nullptr)
    {
        EXPECT_EQ (found.folder, juce::File()) << found.folder.getFullPathName();
        EXPECT_TRUE (found.whyNot.contains (param.whyNotSays)) << found.whyNot;
        // The reason also has to name the value that was asked for, not only say what is wrong.
        EXPECT_TRUE (found.whyNot.contains (param.asked)) << found.whyNot;
    }
    else
    {
        EXPECT_EQ (found.folder.getFullPathName(), withSystemDrive (param.expected)) << found.whyNot;
    }
}

INSTANTIATE_TEST_SUITE_P (Values, UserShellFoldersRegistry, testing::ValuesIn (registryCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    using Values = std::vector<std::pair<const char*, const char*>>;

    // '@' stands for a drive letter that this system does not have.
    struct LogonCase
    {
        const char* name;
        const char* value;
        // Written as plain text under the account's "Volatile Environment" key; the next field
        // goes under "Environment" as expandable text.
        Values logon;
        Values environment;
        // Adds the drive letter under the account's "Network" key, which is all that separates a
        // drive mapped in the logon from one that is simply absent.
        bool mappedInTheLogon;
        const char* expected;
        // The rest of the reason after the value's name. The whole text is compared here, not just
        // a part of it.
        const char* whyNot;
    };

    std::ostream& operator<< (std::ostream& stream, const LogonCase& logonCase)
    {
        return stream << logonCase.name;
    }

    // In "environmentUsesTheLogon" two steps are needed: %QUIBOR_DOCUMENTS% gives
    // "%HOMEDRIVE%\Users\quibor-desktop\Redirected", and HOMEDRIVE from the logon turns that into
    // C:\Users\quibor-desktop\Redirected. The two cases with '@' have the same value and the same
    // absent drive; the one without a mapping still gets its folder.
    const LogonCase logonCases[] = {
        { "homeDriveAndPath",
          "%HOMEDRIVE%%HOMEPATH%\\Documents",
          { { "HOMEDRIVE", "C:" }, { "HOMEPATH", "\\Users\\quibor-desktop" } },
          {},
          false,
          "C:\\Users\\quibor-desktop\\Documents",
          "" },
        { "homeShare",
          "%HOMESHARE%\\Documents",
          { { "HOMESHARE", "\\\\quibor-files\\home\\quibor-desktop" } },
          {},
          false,
          "\\\\quibor-files\\home\\quibor-desktop\\Documents",
          "" },
        { "userName",
          "C:\\Users\\%USERNAME%\\Documents",
          { { "USERNAME", "quibor-desktop" } },
          {},
          false,
          "C:\\Users\\quibor-desktop\\Documents",
          "" },
        { "environmentUsesTheLogon",
          "%QUIBOR_DOCUMENTS%",
          { { "HOMEDRIVE", "C:" } },
          { { "QUIBOR_DOCUMENTS", "%HOMEDRIVE%\\Users\\quibor-desktop\\Redirected" } },
          false,
          "C:\\Users\\quibor-desktop\\Redirected",
          "" },
        { "driveMappedInTheLogon",
          "%HOMEDRIVE%\\Documents",
          { { "HOMEDRIVE", "@:" }, { "USERNAME", "quibor-desktop" } },
          {},
          true,
          nullptr,
          "names @:\\Documents, but drive @: is mapped only in quibor-desktop's logon" },
        { "absentDriveMappedNowhere", "%HOMEDRIVE%\\Documents", { { "HOMEDRIVE", "@:" } }, {}, false, "@:\\Documents", "" },
        { "valueGoesOnPastANul", "C:\\Users\\quibor-desktop\\Documents|\\..\\..\\Windows", {}, {}, false, nullptr, "goes on past a NUL" },
    };

    // Gives 0 when each letter from D to Y is taken, which the test treats as a failure.
    juce::juce_wchar absentDriveLetter()
    {
        const auto present = ::GetLogicalDrives();

        // Bit 0 of the mask is drive A, so Y is tested with bit 24. The search goes downwards and
        // stops before C.
        for (juce::juce_wchar letter = 'Y'; letter > 'C'; --letter)
            if ((present & (1u << (letter - 'A'))) == 0)
                return letter;

        return 0;
    }

    // '|' writes a NUL into the value itself.
    std::wstring withNul (const juce::String& text)
    {
        auto value = std::wstring (text.toWideCharPointer());
        // Replaced only after the conversion, because building the string from a pointer would end
        // it at the NUL.
        std::replace (value.begin(), value.end(), L'|', L'\0');
        return value;
    }

    class UserShellFoldersLogon : public AccountKeys, public testing::WithParamInterface<LogonCase>
    {};
}

TEST_P (UserShellFoldersLogon, ExpandTheAccountsOwnVariablesAndTellWhatIsOutOfReach)
{
    const auto& param = GetParam();
    const auto letter = absentDriveLetter();
    ASSERT_NE (letter, 0) << "every drive letter is taken";
    // Used on the written values, the expected folder and the reason alike, so that they speak of
    // the same letter.
    const auto withLetter = [letter] (const char* text) { return juce::String (text).replace ("@", juce::String::charToString (letter)); };

    ASSERT_NO_FATAL_FAILURE (write (HKEY_USERS, sid + "\\" + shellFoldersKey, "Personal", REG_EXPAND_SZ, withNul (param.value)));

    for (const auto& [name, value] : param.logon)
        ASSERT_NO_FATAL_FAILURE (write (HKEY_USERS, sid + "\\Volatile Environment", name, REG_SZ, withLetter (value)));

    for (const auto& [name, value] : param.environment)
        ASSERT_NO_FATAL_FAILURE (write (HKEY_USERS, sid + "\\Environment", name, REG_EXPAND_SZ, juce::String (value)));

    if (param.mappedInTheLogon)
    {
        // The key is named by the bare letter, without a colon.
        ASSERT_NO_FATAL_FAILURE (write (HKEY_USERS, sid + "\\Network\\" + juce::String::charToString (letter), "RemotePath", REG_SZ,
                                        juce::String ("\\\\quibor-files\\home")));
    }

    const auto found = UserShellFolders::read (sid, "Personal");

    if (param.expected == nullptr)
    {
        EXPECT_EQ (found.folder, juce::File()) << found.folder.getFullPathName();
        // The fixed beginning is added here, so the table holds only what differs between the
        // cases.
        EXPECT_EQ (found.whyNot, "the registry value User Shell Folders\\Personal " + withLetter (param.whyNot));
    }
    else
    {
        EXPECT_EQ (found.folder.getFullPathName(), withLetter (param.expected)) << found.whyNot;
    }
}

INSTANTIATE_TEST_SUITE_P (Values, UserShellFoldersLogon, testing::ValuesIn (logonCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
