#pragma once

#include "../KnownFolders.h"
#include "DesktopUser.h"
#include "FoundFolder.h"

#include <functional>

/** Whose per-user folder (documents, roaming application data) the installer
    uses, and what its log should say about that.

    Elevated by another account's password, the folder is the desktop user's:
    asked of the shell with that account's token when Windows grants the
    rights for it, otherwise read from that account's registry. When neither
    gives it, the process's own account's folder is used, and the note says
    so and why.
*/
class DesktopUserFolders
{
public:
    /** The ways of finding one folder, each asked only when needed. */
    struct Sources
    {
        DesktopUser::Accounts accounts;
        std::function<FoundFolder()> byShellToken;
        std::function<FoundFolder()> byRegistry;
        std::function<juce::File()> processUsers;
    };

    struct Choice
    {
        juce::File folder;

        /** Whose folder it is and how it was found; empty when it is plainly
            the process's own account's.
        */
        juce::String note;

        /** Why the folder is the process's own account's although the
            desktop's account is another: the registry's refusal, the last
            way asked; empty when it is not a fall-back.
        */
        juce::String fallbackReason;
    };

    static Choice choose (const juce::String& folderName, const Sources& sources);

    /** The choice for documents or roaming application data, made once: the
        accounts do not change while the installer runs, and the log tells of
        it once.
    */
    static const Choice& chosen (KnownFolders::Folder folder);
};
