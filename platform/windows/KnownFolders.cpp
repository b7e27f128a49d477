#include "../KnownFolders.h"
#include "DesktopUserFolders.h"

juce::File KnownFolders::simulationRoot()
{
    return {};
}

juce::File KnownFolders::get (Folder folder)
{
    switch (folder)
    {
        // Elevated by another account's password, the process is that
        // account; the person at the desktop still expects their own folders.
        case Folder::roamingAppData:
        case Folder::documents: return DesktopUserFolders::chosen (folder).folder;
        case Folder::commonAppData: return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
        case Folder::programFiles: return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory);
    }

    jassertfalse;
    return {};
}
