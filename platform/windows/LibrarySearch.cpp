#include "../LibrarySearch.h"

#include <windows.h>

void LibrarySearch::restrictToSystemFolder()
{
    // Also governs the framework's own loads and the libraries that are
    // loaded on the first call of one of their functions: they all load by
    // name alone, which would otherwise look in the program's folder first
    // and then in the current one, which the folder chooser changes.
    ::SetDefaultDllDirectories (LOAD_LIBRARY_SEARCH_SYSTEM32);
}
