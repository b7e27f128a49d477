#include "../KnownFolders.h"
#include "DesktopUser.h"

namespace
{
    // Elevated by another account's password, the process is that account;
    // the person at the desktop still expects their own folders.
    juce::File perUserFolder (const KNOWNFOLDERID& folder, juce::File::SpecialLocationType processUsersFolder)
    {
        if (const auto token = DesktopUser::tokenOfAnotherAccount())
        {
            const auto desktopUsersFolder = DesktopUser::knownFolder (folder, token);

            if (desktopUsersFolder != juce::File())
                return desktopUsersFolder;
        }

        return juce::File::getSpecialLocation (processUsersFolder);
    }
}

juce::File KnownFolders::simulationRoot()
{
    return {};
}

juce::File KnownFolders::get (Folder folder)
{
    switch (folder)
    {
        case Folder::roamingAppData: return perUserFolder (FOLDERID_RoamingAppData, juce::File::userApplicationDataDirectory);
        case Folder::commonAppData: return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
        case Folder::documents: return perUserFolder (FOLDERID_Documents, juce::File::userDocumentsDirectory);
        case Folder::programFiles: return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory);
    }

    jassertfalse;
    return {};
}
