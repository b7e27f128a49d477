#include "../KnownFolders.h"

#include <cstdlib>

namespace
{
    juce::String subFolderName (KnownFolders::Folder folder)
    {
        switch (folder)
        {
            case KnownFolders::Folder::roamingAppData: return "AppData/Roaming";
            case KnownFolders::Folder::commonAppData: return "ProgramData";
            case KnownFolders::Folder::documents: return "Documents";
            case KnownFolders::Folder::programFiles: return "Program Files";
        }

        jassertfalse;
        return {};
    }
}

juce::File KnownFolders::simulationRoot()
{
    const auto configured = juce::SystemStats::getEnvironmentVariable ("QUIBOR_WINDOWS_ROOT", {});

    if (configured.isEmpty())
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".quibor-windows");

    if (configured.startsWithChar ('/'))
        return juce::File (configured);

    // The folder chooser changes the working folder; a relative root is
    // resolved once, against the folder the program started in, and kept.
    const auto resolved = juce::File::getCurrentWorkingDirectory().getChildFile (configured);
    ::setenv ("QUIBOR_WINDOWS_ROOT", resolved.getFullPathName().toRawUTF8(), 1);
    return resolved;
}

juce::File KnownFolders::get (Folder folder)
{
    // Windows' known folders always exist, so the simulated ones all appear together.
    const auto root = simulationRoot();

    for (const auto each : { Folder::roamingAppData, Folder::commonAppData, Folder::documents, Folder::programFiles })
        root.getChildFile (subFolderName (each)).createDirectory();

    return root.getChildFile (subFolderName (folder));
}
