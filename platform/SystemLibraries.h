#pragma once

/** The system libraries that the program loads only on the first call of
    one of their functions. A Windows too old or damaged to have one of them,
    or one of the functions taken from it, would otherwise end the program
    at that call with an exception that tells the person nothing.
*/
class SystemLibraries
{
public:
    /** As the program starts, before any of those functions can be called:
        checks that each library loads from the system folder and has every
        function the program takes from it. If not, tells the person what is
        missing and what to do, and ends the program with missingStatus
        before any part of the installer has run, so that nothing is written,
        the log included. Uses no part of the framework: it runs before the
        static initialisers.

        From then on a library or function that fails to load all the same
        ends the program in the same way.
    */
    static void requireAll();

    /** The status the program ends with when one is missing. */
    static constexpr unsigned int missingStatus = 3;
};
