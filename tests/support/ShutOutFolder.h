#pragma once

#include <juce_core/juce_core.h>

/** While it lives, an existing folder is one the installer may write but the
    desktop user may not add files to, as a folder only an administrator may
    write is to a standard user who elevated the installer.

    Natively the folder becomes root's with mode 0755 and a desktop user is
    simulated as sudo names one (SUDO_UID, of the account "nobody"). On
    Windows the folder's access list grants Administrators and the system
    alone, which the desktop user's token does not pass. Wine keeps no access
    list a program sets on a folder, and its token from before elevation
    keeps the Administrators group: there it is never in place.
*/
class ShutOutFolder
{
public:
    explicit ShutOutFolder (const juce::File& folder);
    ~ShutOutFolder();

    ShutOutFolder (const ShutOutFolder&) = delete;
    ShutOutFolder& operator= (const ShutOutFolder&) = delete;

    /** False where the system did not let the test shut the user out. */
    bool isInPlace() const { return inPlace; }

private:
    bool inPlace = false;
    juce::String earlierDesktopUser;
};
