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
        data). A value that is not text, is empty, holds a NUL before its end,
        or is not a full path once expanded is refused (AccountVariables says
        how a value is expanded and judged); so is a folder the installer's
        own session cannot reach (FolderReach).
    */
    static FoundFolder read (const juce::String& sid, const juce::String& valueName);
};
