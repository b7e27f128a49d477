#pragma once

/** Where the program looks for a library that is loaded by its bare name. */
class LibrarySearch
{
public:
    /** From now on such a library comes from the system's own folder only,
        never from the program's folder or the current one.

        The installer runs as administrator and is usually started from a
        downloads folder, where a web page can drop a file unasked; a library
        of a name the program or the framework loads would run there with the
        installer's rights. Called before anything loads a library; it cannot
        be undone.
    */
    static void restrictToSystemFolder();
};
