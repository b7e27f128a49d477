#include "platform/FolderAccess.h"
#include "support/FolderSandbox.h"
#include "support/ShutOutFolder.h"

using WindowsFolderAccess = FolderSandbox;

// Wine runs every process elevated, with the shell, where there is one, as
// the same account: the real call answers with the account's token from
// before elevation, which passes the user's own folders and not those that
// only the elevated process may write.
TEST_F (WindowsFolderAccess, AnElevatedAccountIsAskedWithItsTokenFromBeforeElevation)
{
    const auto own = scratch.getChildFile ("Max MIDI Effect");
    const auto administrators = scratch.getChildFile ("Administrators only");
    ASSERT_TRUE (own.createDirectory().wasOk());
    ASSERT_TRUE (administrators.createDirectory().wasOk());

    const ShutOutFolder shutOut (administrators);
    ASSERT_TRUE (shutOut.isInPlace());

    EXPECT_TRUE (FolderAccess::desktopUserMayWrite (own));
    EXPECT_FALSE (FolderAccess::desktopUserMayWrite (administrators));
    EXPECT_TRUE (administrators.getChildFile ("=(Quibor)=.amxd").create().wasOk()) << "the elevated process itself may write there";
}
