#include "../KnownFolders.h"

juce::File KnownFolders::simulationRoot()
{
    return {};
}

juce::File KnownFolders::get (Folder folder)
{
    switch (folder)
    {
        case Folder::roamingAppData: return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        case Folder::commonAppData: return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
        case Folder::documents: return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        case Folder::programFiles: return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory);
    }

    jassertfalse;
    return {};
}
