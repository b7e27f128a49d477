#include "../KnownFolders.h"

namespace
{
    juce::String subFolderName (KnownFolders::Folder folder)
    {
        switch (folder)
        {
            case KnownFolders::Folder::roamingAppData: return "AppData/Roaming";
            case KnownFolders::Folder::commonAppData:  return "ProgramData";
            case KnownFolders::Folder::documents:      return "Documents";
            case KnownFolders::Folder::programFiles:   return "Program Files";
        }

        jassertfalse;
        return {};
    }
}

juce::File KnownFolders::simulationRoot()
{
    const auto configured = juce::SystemStats::getEnvironmentVariable ("QUIBOR_WINDOWS_ROOT", {});

    if (configured.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (configured);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".quibor-windows");
}

juce::File KnownFolders::get (Folder folder)
{
    // Windows' known folders always exist, so the simulated ones all appear together.
    const auto root = simulationRoot();

    for (const auto each : { Folder::roamingAppData, Folder::commonAppData, Folder::documents, Folder::programFiles })
        root.getChildFile (subFolderName (each)).createDirectory();

    return root.getChildFile (subFolderName (folder));
}
