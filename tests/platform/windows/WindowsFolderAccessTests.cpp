#include "platform/FolderAccess.h"
#include "support/FolderSandbox.h"
#include "support/Wine.h"

using WindowsFolderAccess = FolderSandbox;

// Wine runs every process elevated, with the shell, where there is one, as
// the same account, so the real call asks with the account's token from
// before elevation. Real Windows filters the Administrators group out of
// that token and keeps its own folder from it; Wine's keeps the group, and
// makes every folder's access list from its Unix mode, so there the system
// folder passes as the installer's own folders do.
TEST_F (WindowsFolderAccess, AnElevatedAccountIsAskedWithItsTokenFromBeforeElevation)
{
    const auto own = scratch.getChildFile ("Max MIDI Effect");
    ASSERT_TRUE (own.createDirectory().wasOk());
    const auto systemFolder = juce::File::getSpecialLocation (juce::File::windowsSystemDirectory).getParentDirectory();

    EXPECT_TRUE (FolderAccess::desktopUserMayWrite (own));
    EXPECT_EQ (FolderAccess::desktopUserMayWrite (systemFolder), runsUnderWine()) << systemFolder.getFullPathName();
    EXPECT_FALSE (FolderAccess::desktopUserMayWrite (scratch.getChildFile ("gone"))) << "a folder without security was granted";
}
