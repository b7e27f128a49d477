#include "UserShellFolders.h"

#include "../FileSystem.h"

#include <windows.h>

#include <vector>

namespace
{
    const juce::String shellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const juce::String profileListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

    // Windows gives each logged-on account its own values of these; the
    // process's environment holds the installer's account's.
    const char* const accountVariables[] = { "USERNAME",
                                             "USERDOMAIN",
                                             "USERDOMAIN_ROAMINGPROFILE",
                                             "USERDNSDOMAIN",
                                             "LOGONSERVER",
                                             "HOMEDRIVE",
                                             "HOMEPATH",
                                             "HOMESHARE",
                                             "APPDATA",
                                             "LOCALAPPDATA",
                                             "TEMP",
                                             "TMP",
                                             "ONEDRIVE",
                                             "ONEDRIVECONSUMER",
                                             "ONEDRIVECOMMERCIAL" };

    struct RegistryValue
    {
        bool found = false;
        DWORD type = REG_NONE;
        juce::String text;
    };

    bool isText (const RegistryValue& value)
    {
        return value.type == REG_SZ || value.type == REG_EXPAND_SZ;
    }

    RegistryValue readValue (HKEY root, const juce::String& keyPath, const juce::String& name)
    {
        HKEY key = nullptr;

        if (::RegOpenKeyExW (root, keyPath.toWideCharPointer(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return {};

        RegistryValue value;
        DWORD size = 0;

        if (::RegQueryValueExW (key, name.toWideCharPointer(), nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS)
        {
            // Registry text need not end in a null; the spare ones end it.
            std::vector<BYTE> data (size + 2 * sizeof (wchar_t), 0);
            value.found = ::RegQueryValueExW (key, name.toWideCharPointer(), nullptr, &value.type, data.data(), &size) == ERROR_SUCCESS;

            if (value.found && isText (value))
                value.text =
                    juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (data.data())));
        }

        ::RegCloseKey (key);
        return value;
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

    bool isAccountVariable (const juce::String& name)
    {
        for (const auto* variable : accountVariables)
            if (name.equalsIgnoreCase (variable))
                return true;

        return false;
    }

    struct Expansion
    {
        juce::String text;
        juce::String whyNot;
    };

    Expansion expand (const juce::String& value, const juce::String& sid)
    {
        juce::String expanded;
        auto rest = value;

        for (auto start = rest.indexOfChar ('%'); start >= 0; start = rest.indexOfChar ('%'))
        {
            const auto end = rest.indexOfChar (start + 1, '%');

            if (end < 0)
                break;

            const auto name = rest.substring (start + 1, end);
            expanded << rest.substring (0, start);
            rest = rest.substring (end + 1);

            if (name.equalsIgnoreCase ("USERPROFILE"))
            {
                const auto profile = profileOf (sid);

                if (profile.isEmpty())
                    return { {}, "HKEY_LOCAL_MACHINE\\" + profileListKey + "\\" + sid + " names no profile folder for it" };

                expanded << profile;
            }
            else if (isAccountVariable (name))
            {
                return { {}, "it names %" + name + "%, whose value the installer has for its own account only" };
            }
            else
            {
                expanded << systemExpansion ("%" + name + "%");
            }
        }

        return { expanded + rest, {} };
    }
}

FoundFolder UserShellFolders::read (const juce::String& sid, const juce::String& valueName)
{
    const auto where = "HKEY_USERS\\" + sid + "\\" + shellFoldersKey + " " + valueName;
    const auto value = readValue (HKEY_USERS, sid + "\\" + shellFoldersKey, valueName);

    if (! value.found)
        return { {}, where + " is not there" };

    if (! isText (value))
        return { {}, where + " is not text" };

    if (value.text.isEmpty())
        return { {}, where + " is empty" };

    const auto expansion = value.type == REG_EXPAND_SZ ? expand (value.text, sid) : Expansion { value.text, {} };

    if (expansion.whyNot.isNotEmpty())
        return { {}, where + " cannot be expanded: " + expansion.whyNot };

    if (! FileSystem::isFullPath (expansion.text))
        return { {}, where + " is not a full path: " + expansion.text };

    return { juce::File (expansion.text), {} };
}
