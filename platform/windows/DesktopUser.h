#pragma once

#include "WindowsHandle.h"

#include <juce_core/juce_core.h>

#include <windows.h>
#include <shlobj.h>

/** The account whose desktop the installer's window is on.

    A standard user who types an administrator's password into the elevation
    prompt runs the installer as that administrator, while the shell on the
    desktop keeps running as the user. The per-user folders that matter are
    the user's: theirs is the Live that looks for the device.
*/
class DesktopUser
{
public:
    /** The two accounts, each as the text form of its SID; empty when it
        could not be had: no shell window (a session without Explorer), the
        shell's process or token could not be opened, or a token's user could
        not be read.
    */
    struct Accounts
    {
        juce::String shellUser;
        juce::String processUser;
    };

    /** True only when both accounts are known and differ: the per-user
        folders are then the shell's user's. Anything less certain keeps the
        process's own folders.
    */
    static bool isAnotherAccount (const Accounts& accounts);

    /** Finds both accounts, the shell's through the process of its window
        (GetShellWindow's, or null when there is none). The shell's token is
        only queried: that much Windows grants an administrator on another
        account's token.
    */
    static Accounts find (HWND shellWindow);

    /** The shell's token with the rights to ask the shell for its user's
        folders; none when Windows refuses them, as it may for another
        account's token, and then error holds Windows' reason.
    */
    static WindowsHandle impersonationToken (HWND shellWindow, DWORD& error);

    /** The known folder of the token's user; an empty path when the shell
        cannot say.
    */
    static juce::File knownFolder (const KNOWNFOLDERID& folder, HANDLE token);
};
