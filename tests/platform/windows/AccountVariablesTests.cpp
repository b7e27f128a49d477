#include "platform/windows/AccountVariables.h"
#include "platform/windows/FolderReach.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // The desktop user bob, logged on, with his own variables; the machine's
    // environment is the administrator's, whose values must never stand in
    // for bob's.
    AccountVariables::Hive bobsHive()
    {
        static const std::map<juce::String, juce::String> machine { { "SystemDrive", "C:" },
                                                                    { "ProgramData", "C:\\ProgramData" },
                                                                    { "SHARED", "C:\\Machine Shared" },
                                                                    { "HOMEDRIVE", "Z:" },
                                                                    { "USERNAME", "admin" },
                                                                    { "LOCALAPPDATA", "C:\\Users\\admin\\AppData\\Local" } };

        return { { { "HOMEDRIVE", "H:", false, false },
                   { "HOMEPATH", "\\Users\\bob", false, false },
                   { "HOMESHARE", "\\\\files\\home\\bob", false, false },
                   { "USERNAME", "bob", false, false },
                   { "USERPROFILE", "C:\\Users\\bob", false, false },
                   { "SPLIT", "C:\\Users\\bob", false, true } },
                 { { "HOMEDRIVE", "E:", false, false },
                   { "DOCS", "%HOMESHARE%\\Docs", true, false },
                   { "ROUND", "%ROUND%\\Docs", true, false },
                   { "SHARED", "D:\\Bob Shared", false, false },
                   { "PLAIN", "%HOMEDRIVE%\\Plain", false, false } },
                 "C:\\Users\\bob-recorded",
                 [] (const juce::String& name)
                 {
                     for (const auto& [known, value] : machine)
                         if (known.equalsIgnoreCase (name))
                             return value;

                     return juce::String();
                 } };
    }

    struct ExpansionCase
    {
        const char* name;
        const char* value;
        bool expandable;
        const char* expected;
        const char* whyNot;
    };

    void PrintTo (const ExpansionCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const ExpansionCase expansionCases[] = {
        { "homeDriveAndPath", "%HOMEDRIVE%%HOMEPATH%\\Documents", true, "H:\\Users\\bob\\Documents", "" },
        { "homeShare", "%HOMESHARE%\\Documents", true, "\\\\files\\home\\bob\\Documents", "" },
        { "userName", "C:\\Users\\%USERNAME%\\Documents", true, "C:\\Users\\bob\\Documents", "" },
        { "lowerCaseName", "%homeshare%\\Documents", true, "\\\\files\\home\\bob\\Documents", "" },
        { "profileOfTheLogon", "%USERPROFILE%\\Documents", true, "C:\\Users\\bob\\Documents", "" },
        { "environmentUsesTheLogon", "%DOCS%", true, "\\\\files\\home\\bob\\Docs", "" },
        { "environmentBeforeMachine", "%SHARED%\\Documents", true, "D:\\Bob Shared\\Documents", "" },
        { "machineVariable", "%SystemDrive%\\Shared Documents", true, "C:\\Shared Documents", "" },
        { "plainValue", "D:\\Documents of bob", false, "D:\\Documents of bob", "" },
        { "accountsOwnNameMissing", "%LOCALAPPDATA%\\Documents", true, nullptr,
          "cannot be expanded: it names %LOCALAPPDATA%, whose value the installer has for its own account only" },
        { "unknownName", "%NOSUCH%\\Documents", true, nullptr, "cannot be expanded: it names %NOSUCH%, which has no value" },
        { "unterminated", "%HOMEDRIVE\\Documents", true, nullptr, "cannot be expanded: a % in it is not closed" },
        { "emptyName", "C:\\%%\\Documents", true, nullptr, "cannot be expanded: it has %%, which names no variable" },
        { "environmentOneLevelOnly", "%ROUND%", true, nullptr,
          "cannot be expanded: it names %ROUND%, whose own value cannot be expanded: it names %ROUND%, which has no value" },
        { "variableCutByANul", "%SPLIT%\\Documents", true, nullptr,
          "cannot be expanded: it names %SPLIT%, whose value goes on past a NUL" },
        { "environmentPlainTextIsNotExpanded", "%PLAIN%", true, nullptr, "is not a full path: %HOMEDRIVE%\\Plain" },
        { "plainValueIsNotExpanded", "%HOMEDRIVE%\\Documents", false, nullptr, "is not a full path: %HOMEDRIVE%\\Documents" },
        { "notAFullPath", "%HOMEPATH%\\Documents", true, nullptr, "is not a full path: \\Users\\bob\\Documents" },
        { "relativeToADrive", "%HOMEDRIVE%Documents", true, nullptr, "is not a full path: H:Documents" },
        { "serverWithoutAShare", "\\\\files", false, nullptr, "is not a full path: \\\\files" },
        { "devicePath", "\\\\?\\C:\\Users\\bob", false, nullptr, "is not a full path: \\\\?\\C:\\Users\\bob" },
        { "goesUp", "%HOMEDRIVE%%HOMEPATH%\\..\\admin\\Documents", true, nullptr,
          "goes up a folder (\"..\"): H:\\Users\\bob\\..\\admin\\Documents" },
        { "goesUpWithTrailingDots", "\\\\files\\home\\bob\\... \\Documents", false, nullptr,
          "goes up a folder (\"..\"): \\\\files\\home\\bob\\... \\Documents" },
    };

    class AccountVariableExpansion : public testing::TestWithParam<ExpansionCase>
    {};
}

TEST_P (AccountVariableExpansion, UsesTheAccountsOwnValuesOrRefuses)
{
    const auto& c = GetParam();
    const auto found = AccountVariables::folderOf (c.value, c.expandable, bobsHive());

    if (c.expected == nullptr)
    {
        EXPECT_EQ (found.folder, juce::File()) << found.folder.getFullPathName();
        EXPECT_EQ (found.whyNot, juce::String (c.whyNot));
    }
    else
    {
        EXPECT_EQ (found.folder.getFullPathName(), juce::String (c.expected)) << found.whyNot;
    }
}

INSTANTIATE_TEST_SUITE_P (Values, AccountVariableExpansion, testing::ValuesIn (expansionCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (AccountVariableExpansion, TheRecordedProfileStandsInWhenTheAccountIsLoggedOff)
{
    auto hive = bobsHive();
    hive.logon.clear();

    EXPECT_EQ (AccountVariables::folderOf ("%USERPROFILE%\\Documents", true, hive).folder.getFullPathName(),
               "C:\\Users\\bob-recorded\\Documents");

    hive.profile = {};
    EXPECT_EQ (AccountVariables::folderOf ("%USERPROFILE%\\Documents", true, hive).whyNot,
               "cannot be expanded: it names %USERPROFILE%, and the machine records no profile folder for the account");
}

// Only a refusal of who asks is put down to the user's network credentials;
// a share that is not there is for the later checks to report as missing.
TEST (FolderReachShareRefusal, IsTheUsersCredentialsOnlyForARefusalOfWhoAsks)
{
    const std::pair<DWORD, bool> errors[] = {
        { ERROR_ACCESS_DENIED, true },   { ERROR_BAD_NET_NAME, true },    { ERROR_LOGON_FAILURE, true }, { ERROR_SUCCESS, false },
        { ERROR_FILE_NOT_FOUND, false }, { ERROR_PATH_NOT_FOUND, false }, { ERROR_BAD_NETPATH, false },
    };

    for (const auto& [error, credentials] : errors)
        EXPECT_EQ (FolderReach::shareRefusal (error),
                   credentials ? juce::String ("the share needs the user's network credentials") : juce::String())
            << error;
}
