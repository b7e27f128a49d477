#include "../LibrarySearch.h"

void LibrarySearch::restrictToSystemFolder()
{
    // The dynamic linker never looks in the program's folder or the current
    // one unless told to, and the Linux build is told nothing of the kind.
}
