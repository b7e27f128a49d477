#pragma once

#include "FoundFolder.h"

/** Another account's per-user folders as its own part of the registry names
    them: for when the shell cannot be asked with that account's token.
*/
class UserShellFolders
{
public:
    /** The folder that the account's "User Shell Folders" name under
        valueName ("Personal" for documents, "AppData" for roaming application
        data). A value that is not text, is empty, or is not a full path once
        expanded is refused.

        %USERPROFILE% is the account's profile folder as the machine records
        it, never the process's; other variables that an account has of its
        own are refused, since the process's environment has only its own
        account's; the rest are expanded as the system expands them.
    */
    static FoundFolder read (const juce::String& sid, const juce::String& valueName);
};
