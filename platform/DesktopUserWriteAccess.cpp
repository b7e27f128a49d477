#include "DesktopUserWriteAccess.h"

bool DesktopUserWriteAccess::decide (const Ways& ways)
{
    if (ways.account == Account::own)
        return ways.withOwnRights();

    if (const auto answer = ways.withDesktopUsersToken())
        return *answer;

    // An elevated account without a token from before elevation was never
    // split (User Account Control off, the built-in Administrator): the
    // person at the desk holds the process's rights.
    if (ways.account == Account::ownElevated)
        return ways.withOwnRights();

    // Another account's rights cannot be asked without its token. Refusing
    // every folder would lock the user out of their own documents; the
    // folders they own (their profile and what they made in it) are theirs,
    // and anything else they are told to choose again.
    return ways.ownedByTheDesktopUser();
}
