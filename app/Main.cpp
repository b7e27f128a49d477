#include "QUIBOR_InstallerApplication.h"
#include "platform/LibrarySearch.h"
#include "platform/ProcessPolicies.h"
#include "platform/SystemLibraries.h"

namespace
{
    // The first priority a program may give runs before every static
    // initialiser of the installer and the framework, which take the default:
    // nothing they load can come from the folder the installer was started
    // in, and none of them calls into a library that is loaded on first use
    // before that library is known to be there.
    __attribute__ ((constructor (101))) void prepareProcess()
    {
        LibrarySearch::restrictToSystemFolder();
        ProcessPolicies::apply();
        SystemLibraries::requireAll();
    }
}

START_JUCE_APPLICATION (QUIBOR_InstallerApplication)
