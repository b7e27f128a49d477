#pragma once

#include <functional>
#include <optional>

/** Whose rights decide whether the desktop user may add a file to a folder,
    and what is decided when the desktop user's own cannot be asked.
*/
class DesktopUserWriteAccess
{
public:
    enum class Account
    {
        /** The process runs as the desktop user, unelevated, or the desktop
            user is not known: the process's rights are theirs. */
        own,

        /** The process runs as the desktop user, elevated: theirs are the
            rights the account has without elevation. */
        ownElevated,

        /** Another account elevated the process: theirs are the rights of
            the desktop user's own account. */
        another
    };

    /** The ways of answering, each asked only when needed. */
    struct Ways
    {
        Account account;

        /** The check with the desktop user's own token (another account's,
            or the process's account's without elevation); empty when no
            such token could be had. */
        std::function<std::optional<bool>()> withDesktopUsersToken;

        std::function<bool()> withOwnRights;

        /** The folder's owner is the desktop user. */
        std::function<bool()> ownedByTheDesktopUser;
    };

    static bool decide (const Ways& ways);
};
