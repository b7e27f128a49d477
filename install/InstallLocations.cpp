#include "InstallLocations.h"

#include "InstalledVersion.h"
#include "ProductVersion.h"
#include "database/DatabaseQuibor.h"
#include "environment/Environment.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"

namespace
{
    const juce::String databaseFileName ("quibor.db");

    juce::File maxPluginCacheFolder (KnownFolders::Folder applicationData)
    {
        return KnownFolders::get (applicationData)
            .getChildFile ("Cycling '74")
            .getChildFile ("Max 8")
            .getChildFile ("Settings")
            .getChildFile ("VST3s");
    }

    juce::String recordedMaxFolder()
    {
        if (! FileSystem::exists (Environment::databaseFile))
            return {};

        DatabaseQuibor database (Environment::databaseFile.getFullPathName());

        if (! database.isOpen())
            return {};

        // A relative path would name a folder under whatever the working folder is then.
        const auto recorded = DatabaseQuibor::getSetting ("install_path_max", database);
        return FileSystem::isFullPath (recorded) ? recorded : juce::String();
    }
}

juce::File abletonUserLibrary()
{
    return KnownFolders::get (KnownFolders::Folder::documents).getChildFile ("Ableton").getChildFile ("User Library");
}

juce::File documentsFolder()
{
    return KnownFolders::get (KnownFolders::Folder::documents);
}

juce::File defaultVst3Folder()
{
    return KnownFolders::get (KnownFolders::Folder::programFiles).getChildFile ("Common Files").getChildFile ("VST3");
}

juce::File defaultMaxFolder()
{
    return abletonUserLibrary().getChildFile ("Presets").getChildFile ("MIDI Effects").getChildFile ("Max MIDI Effect");
}

bool hasVst3InPath (const juce::String& path)
{
    if (path.isEmpty())
        return false;

    return juce::File (path).getFullPathName().containsIgnoreCase ("vst3");
}

bool pathExists (const juce::String& path)
{
    return FileSystem::exists (juce::File (path));
}

bool isExistingFolder (const juce::String& path)
{
    return FileSystem::isFullPath (path) && FileSystem::isFolder (juce::File (path));
}

void initDefaults (InstallSettings& settings)
{
    Environment::makerName = "Tessarove";
    Environment::productName = "Quibor";

    settings.newVersion = parseVersion (ProductVersion::text);

    const auto userRoot = Environment::userDataLocation();
    settings.dataLocation = Environment::userLocationId;

    if (FileSystem::exists (userRoot))
    {
        Environment::setDataRoot (userRoot);
        Environment::setupDirectories (databaseFileName);
        settings.installedVersionUser = InstalledVersion::read (userRoot);
    }

    const auto commonRoot = Environment::dataLocationFor (Environment::commonLocationId);

    if (FileSystem::exists (commonRoot))
        settings.installedVersionCommon = InstalledVersion::read (commonRoot);

    // Nothing is confirmed yet: the options page asks when it finds a newer version installed.
    settings.overwriteConfirmed = false;

    settings.dataPath = userRoot.getFullPathName();

    const auto vst3Folder = defaultVst3Folder();

    if (! FileSystem::exists (vst3Folder))
        FileSystem::createFolder (vst3Folder);

    settings.vst3Path = vst3Folder.getFullPathName();
    settings.vst3PathValid = hasVst3InPath (settings.vst3Path);

    settings.maxPath = defaultMaxFolder().getFullPathName();
    settings.maxPathValid = isExistingFolder (settings.maxPath);

    Environment::setDataRoot (Environment::userDataLocation());

    if (Environment::dataRootAvailable)
    {
        Environment::setupDirectories (databaseFileName);

        // The folder checks are made again when the options page is built.
        const auto recorded = recordedMaxFolder();

        if (recorded.isNotEmpty())
            settings.maxPath = recorded;
    }
}

void clearMaxPluginCache (const juce::String& pluginFileName, const juce::String& secondPluginFileName)
{
    for (const auto applicationData : { KnownFolders::Folder::roamingAppData, KnownFolders::Folder::commonAppData })
    {
        for (const auto* name : { &pluginFileName, &secondPluginFileName })
        {
            const auto cacheFile = maxPluginCacheFolder (applicationData).getChildFile (*name + "info");

            try
            {
                if (FileSystem::exists (cacheFile))
                    FileSystem::deleteFile (cacheFile);
            }
            catch (const std::exception&)
            {
            }
        }
    }
}
