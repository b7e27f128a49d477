#include "AccountVariables.h"

namespace
{
    // Windows gives each logged-on account its own values of these; the
    // process's environment holds the installer's account's.
    const char* const accountsOwnVariables[] = { "USERNAME",      "USERPROFILE", "USERDOMAIN",       "USERDOMAIN_ROAMINGPROFILE",
                                                 "USERDNSDOMAIN", "LOGONSERVER", "HOMEDRIVE",        "HOMEPATH",
                                                 "HOMESHARE",     "APPDATA",     "LOCALAPPDATA",     "TEMP",
                                                 "TMP",           "ONEDRIVE",    "ONEDRIVECONSUMER", "ONEDRIVECOMMERCIAL" };

    using Variable = AccountVariables::Variable;
    using Hive = AccountVariables::Hive;

    struct Expansion
    {
        juce::String text;
        juce::String whyNot;
    };

    bool isAccountsOwn (const juce::String& name)
    {
        for (const auto* variable : accountsOwnVariables)
            if (name.equalsIgnoreCase (variable))
                return true;

        return false;
    }

    const Variable* find (const std::vector<Variable>& variables, const juce::String& name)
    {
        for (const auto& variable : variables)
            if (variable.name.equalsIgnoreCase (name))
                return &variable;

        return nullptr;
    }

    Expansion expand (const juce::String& text, const Hive& hive, bool withEnvironment);

    Expansion textOf (const Variable& variable, const juce::String& name, const Hive& hive)
    {
        if (variable.cut)
            return { {}, "it names %" + name + "%, whose value goes on past a NUL" };

        if (! variable.expandable)
            return { variable.text, {} };

        // One level only: a value of "Environment" that names another one of
        // "Environment" could name itself.
        const auto inner = expand (variable.text, hive, false);

        if (inner.whyNot.isNotEmpty())
            return { {}, "it names %" + name + "%, whose own value cannot be expanded: " + inner.whyNot };

        return inner;
    }

    Expansion accountsOwnValue (const juce::String& name, const Hive& hive)
    {
        if (! name.equalsIgnoreCase ("USERPROFILE"))
            return { {}, "it names %" + name + "%, whose value the installer has for its own account only" };

        if (hive.profile.isEmpty())
            return { {}, "it names %" + name + "%, and the machine records no profile folder for the account" };

        return { hive.profile, {} };
    }

    Expansion valueOf (const juce::String& name, const Hive& hive, bool withEnvironment)
    {
        if (const auto* variable = find (hive.logon, name))
            return textOf (*variable, name, hive);

        if (const auto* variable = withEnvironment ? find (hive.environment, name) : nullptr)
            return textOf (*variable, name, hive);

        if (isAccountsOwn (name))
            return accountsOwnValue (name, hive);

        const auto machines = hive.machine (name);

        if (machines.isEmpty())
            return { {}, "it names %" + name + "%, which has no value" };

        return { machines, {} };
    }

    Expansion expand (const juce::String& text, const Hive& hive, bool withEnvironment)
    {
        juce::String expanded;
        auto rest = text;

        for (auto start = rest.indexOfChar ('%'); start >= 0; start = rest.indexOfChar ('%'))
        {
            const auto end = rest.indexOfChar (start + 1, '%');

            if (end < 0)
                return { {}, "a % in it is not closed" };

            const auto name = rest.substring (start + 1, end);

            if (name.isEmpty())
                return { {}, "it has %%, which names no variable" };

            const auto value = valueOf (name, hive, withEnvironment);

            if (value.whyNot.isNotEmpty())
                return value;

            expanded << rest.substring (0, start) << value.text;
            rest = rest.substring (end + 1);
        }

        return { expanded + rest, {} };
    }

    juce::StringArray partsOf (const juce::String& path)
    {
        juce::StringArray parts;
        parts.addTokens (path, "\\/", {});
        return parts;
    }

    bool isSeparator (juce::juce_wchar c)
    {
        return c == '\\' || c == '/';
    }

    // A share's path names its server and its share. "\\?\" and "\\.\" are
    // not servers: they hand the rest to the system's devices unread.
    bool isShare (const juce::String& path)
    {
        const auto parts = partsOf (path.substring (2));
        return parts.size() >= 2 && parts[0].isNotEmpty() && parts[0] != "?" && parts[0] != "." && parts[1].isNotEmpty();
    }

    bool isFullPath (const juce::String& path)
    {
        if (isSeparator (path[0]) && isSeparator (path[1]))
            return isShare (path);

        const auto drive = path[0];
        return ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) && path[1] == ':' && isSeparator (path[2]);
    }

    // Windows trims trailing dots and spaces from a path's parts, so a part
    // of dots and spaces alone is no folder's name as written: ".. " and
    // "..." are refused as ".." is.
    bool goesUp (const juce::String& path)
    {
        for (const auto& part : partsOf (path))
            if (part.contains ("..") && part.trimCharactersAtEnd (". ").isEmpty())
                return true;

        return false;
    }
}

FoundFolder AccountVariables::folderOf (const juce::String& value, bool expandable, const Hive& hive)
{
    const auto expansion = expandable ? expand (value, hive, true) : Expansion { value, {} };

    if (expansion.whyNot.isNotEmpty())
        return { {}, "cannot be expanded: " + expansion.whyNot };

    if (! isFullPath (expansion.text))
        return { {}, "is not a full path: " + expansion.text };

    // Checked on the text: a juce::File takes the ".." away, and the folder
    // it leaves is not the one that was named.
    if (goesUp (expansion.text))
        return { {}, "goes up a folder (\"..\"): " + expansion.text };

    return { juce::File (expansion.text), {} };
}
