#include "InstallerTurn.h"

const char* const InstallerTurn::otherInstallerText = "Another installation of Quibor is running.\n\nLet it finish, then install again.";

InstallerTurn::InstallerTurn() : lock ("Tessarove.Quibor.Installer", waitMilliseconds)
{
}
