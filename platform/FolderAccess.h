#pragma once

#include <juce_core/juce_core.h>

/** Whether the person at the desk may add files to a folder.

    The installer runs elevated, and under over-the-shoulder elevation the
    person at the desk is a standard user: a folder the installer may write
    is not thereby one they may. A folder they choose is only written where
    they could have put a file themselves.
*/
class FolderAccess
{
public:
    /** True when the desktop user's own rights let them add a file to the
        existing folder; DesktopUserWriteAccess says whose rights those are
        and what counts when they cannot be had.
    */
    static bool desktopUserMayWrite (const juce::File& folder);
};
