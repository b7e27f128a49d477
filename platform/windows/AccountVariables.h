#pragma once

#include "FoundFolder.h"

#include <functional>
#include <vector>

/** Another account's folder value, expanded with that account's own
    variables as its part of the registry holds them, never with the
    process's: the installer runs as another account, whose %HOMEPATH% or
    %USERNAME% would name the wrong folder.

    A name is looked up in the account's logon ("Volatile Environment"),
    then in its own "Environment"; then, for %USERPROFILE%, in the profile
    folder the machine records for it; then, only for a name that is not an
    account's own, among the machine's variables. A name found nowhere
    refuses the value, and so does a lone '%' or an empty name ("%%").
*/
class AccountVariables
{
public:
    struct Variable
    {
        juce::String name;
        juce::String text;

        /** A REG_EXPAND_SZ value of "Environment", itself expanded, once,
            with the logon's variables and the machine's.
        */
        bool expandable = false;

        /** Its text went on past a NUL; what a reader sees of it differs
            from what the registry holds, so it is not used.
        */
        bool cut = false;
    };

    struct Hive
    {
        std::vector<Variable> logon;
        std::vector<Variable> environment;

        /** The profile folder the machine records for the account; empty
            when it records none that is a full path.
        */
        juce::String profile;

        /** The value of one of the machine's variables; empty when it has
            none.
        */
        std::function<juce::String (const juce::String& name)> machine;
    };

    /** The folder the value names, expanded when it is expandable; or, as
        an empty path, why not, as words that follow the value's name
        ("cannot be expanded: ...", "is not a full path: ..."). Only a
        drive's full path (X:\...) or a share's (\\server\share...) is a
        folder, and never one with a ".." part.
    */
    static FoundFolder folderOf (const juce::String& value, bool expandable, const Hive& hive);
};
