#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

/** Whether the installer's elevated session reaches a folder that another
    account's logon names: a share may let that account in with its own
    network credentials and refuse the administrator's, and a drive letter
    may be mapped in that account's logon only.
*/
class FolderReach
{
public:
    /** Why the elevated session cannot reach the folder, in a few words;
        empty when it can, or when nothing shows that it cannot. The account
        is named by its SID and, in the words, by userName.
    */
    static juce::String whyNot (const juce::File& folder, const juce::String& sid, const juce::String& userName);

    /** The words for a share that would not open with the error; empty for
        an error that is not about who asks (a server or folder that is not
        there).
    */
    static juce::String shareRefusal (DWORD error);
};
