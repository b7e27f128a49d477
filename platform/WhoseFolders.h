#pragma once

#include <juce_core/juce_core.h>

/** What the log should say about whose per-user known folders the installer
    uses. On Windows, elevated by another account's password, they are the
    desktop user's when Windows lets them be found, and the installer's own
    account's otherwise; either is worth a line, with how or why.
*/
class WhoseFolders
{
public:
    /** One line a folder; none when they are plainly the process's own
        account's.
    */
    static juce::StringArray notes();

    /** For the person at the desk, when the documents folder the installer
        proposes is its own account's although the desktop's account is
        another: that it is, and why; empty otherwise.
    */
    static juce::String documentsFallback();
};
