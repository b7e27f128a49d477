#include "UserShellFolders.h"

#include "../FileSystem.h"
#include "AccountVariables.h"
#include "FolderReach.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
    const juce::String shellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const juce::String profileListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

    struct RegistryValue
    {
        bool found = false;
        DWORD type = REG_NONE;
        juce::String text;

        /** The data went on past a NUL, which the text ends at. */
        bool cut = false;
    };

    bool isText (const RegistryValue& value)
    {
        return value.type == REG_SZ || value.type == REG_EXPAND_SZ;
    }

    // Registry text need not end in a null, and may hold one before its end.
    juce::String textOf (const std::vector<BYTE>& data, DWORD size, bool& cut)
    {
        const auto* characters = reinterpret_cast<const wchar_t*> (data.data());
        auto length = size / sizeof (wchar_t);

        while (length > 0 && characters[length - 1] == 0)
            --length;

        cut = std::find (characters, characters + length, 0) != characters + length;
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (characters)), length);
    }

    RegistryValue valueOf (HKEY key, const wchar_t* name)
    {
        RegistryValue value;
        DWORD size = 0;

        if (::RegQueryValueExW (key, name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
            return value;

        // The spare nulls end a text that has none of its own.
        std::vector<BYTE> data (size + 2 * sizeof (wchar_t), 0);
        value.found = ::RegQueryValueExW (key, name, nullptr, &value.type, data.data(), &size) == ERROR_SUCCESS;

        if (value.found && isText (value))
            value.text = textOf (data, size, value.cut);

        return value;
    }

    RegistryValue readValue (HKEY root, const juce::String& keyPath, const juce::String& name)
    {
        HKEY key = nullptr;

        if (::RegOpenKeyExW (root, keyPath.toWideCharPointer(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return {};

        const auto value = valueOf (key, name.toWideCharPointer());
        ::RegCloseKey (key);
        return value;
    }

    // Every text value of the key, as variables; none when it is not there,
    // as the logon's is not while the account is logged off.
    std::vector<AccountVariables::Variable> variablesOf (const juce::String& keyPath, bool mayExpand)
    {
        HKEY key = nullptr;

        if (::RegOpenKeyExW (HKEY_USERS, keyPath.toWideCharPointer(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return {};

        std::vector<AccountVariables::Variable> variables;
        wchar_t name[16384];

        for (DWORD index = 0;; ++index)
        {
            DWORD nameLength = static_cast<DWORD> (std::size (name));

            if (::RegEnumValueW (key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;

            const auto value = valueOf (key, name);

            if (value.found && isText (value))
                variables.push_back ({ juce::String (name), value.text, mayExpand && value.type == REG_EXPAND_SZ, value.cut });
        }

        ::RegCloseKey (key);
        return variables;
    }

    juce::String systemExpansion (const juce::String& text)
    {
        const auto needed = ::ExpandEnvironmentStringsW (text.toWideCharPointer(), nullptr, 0);
        std::vector<wchar_t> expanded (needed + 1, 0);

        if (needed == 0 || ::ExpandEnvironmentStringsW (text.toWideCharPointer(), expanded.data(), needed) != needed)
            return {};

        return juce::String (expanded.data());
    }

    juce::String valueText (const RegistryValue& value)
    {
        return value.type == REG_EXPAND_SZ ? systemExpansion (value.text) : value.text;
    }

    // The profile folder the machine records for the account; empty when it
    // records none that is a full path.
    juce::String profileOf (const juce::String& sid)
    {
        const auto profile = valueText (readValue (HKEY_LOCAL_MACHINE, profileListKey + "\\" + sid, "ProfileImagePath"));
        return FileSystem::isFullPath (profile) ? profile : juce::String();
    }

    AccountVariables::Hive hiveOf (const juce::String& sid)
    {
        const auto machines = [] (const juce::String& name) { return juce::SystemStats::getEnvironmentVariable (name, {}); };

        return { variablesOf (sid + "\\Volatile Environment", false), variablesOf (sid + "\\Environment", true), profileOf (sid),
                 machines };
    }

    // The account by the name its logon gives, or by its SID when it is not
    // logged on.
    juce::String userNameOf (const juce::String& sid, const AccountVariables::Hive& hive)
    {
        for (const auto& variable : hive.logon)
            if (variable.name.equalsIgnoreCase ("USERNAME") && variable.text.isNotEmpty() && ! variable.cut)
                return variable.text;

        return sid;
    }
}

FoundFolder UserShellFolders::read (const juce::String& sid, const juce::String& valueName)
{
    // Short enough for the options page; the log's note names the account.
    const auto where = "the registry value User Shell Folders\\" + valueName;
    const auto value = readValue (HKEY_USERS, sid + "\\" + shellFoldersKey, valueName);

    if (! value.found)
        return { {}, where + " is not there" };

    if (! isText (value))
        return { {}, where + " is not text" };

    if (value.text.isEmpty())
        return { {}, where + " is empty" };

    if (value.cut)
        return { {}, where + " goes on past a NUL" };

    const auto hive = hiveOf (sid);
    const auto found = AccountVariables::folderOf (value.text, value.type == REG_EXPAND_SZ, hive);

    if (found.folder == juce::File())
        return { {}, where + " " + found.whyNot };

    const auto unreachable = FolderReach::whyNot (found.folder, sid, userNameOf (sid, hive));

    if (unreachable.isNotEmpty())
        return { {}, where + " names " + found.folder.getFullPathName() + ", but " + unreachable };

    return found;
}
