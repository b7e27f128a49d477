#pragma once

#include <juce_core/juce_core.h>

/** The Windows known folders that the installer places things under.

    On Windows these are the shell's folders as JUCE reports them. Other
    builds simulate them as plain folders under one root, so that nothing
    is ever written outside it.
*/
class KnownFolders
{
public:
    enum class Folder
    {
        roamingAppData,
        commonAppData,
        documents,
        programFiles
    };

    static juce::File get (Folder folder);

    /** The folder that all simulated known folders live in; empty on Windows. */
    static juce::File simulationRoot();
};
