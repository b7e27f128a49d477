#pragma once

#include <juce_core/juce_core.h>

/** Defences that the system offers a process that asks for them.

    The installer runs as administrator and writes into folders that other
    accounts can change; on Windows it asks not to follow links those accounts
    planted there, and to load program code only from trusted places.
*/
class ProcessPolicies
{
public:
    /** Asks for each defence, once, as the program starts: before anything
        loads a library or opens a file, and before the static initialisers,
        so without any part of the framework. A defence not granted stops
        nothing; notes() tells of it.
    */
    static void apply();

    /** For the log, one line a defence asked for: in effect, or not and the
        system's reason. None before apply(), nor where there is nothing to
        ask for.
    */
    static juce::StringArray notes();
};
