#include "QUIBOR_InstallerApplication.h"
#include "platform/LibrarySearch.h"

namespace
{
    // The first priority a program may give runs before every static
    // initialiser of the installer and the framework, which take the default:
    // nothing they load can come from the folder the installer was started in.
    __attribute__ ((constructor (101))) void restrictLibrarySearch()
    {
        LibrarySearch::restrictToSystemFolder();
    }
}

START_JUCE_APPLICATION (QUIBOR_InstallerApplication)
