#include "InstallLocations.h"

#include "InstalledVersion.h"
#include "ProductVersion.h"
#include "database/DatabaseQuibor.h"
#include "environment/Environment.h"
#include "environment/Log.h"
#include "platform/FileSystem.h"
#include "platform/HeldEntry.h"
#include "platform/KnownFolders.h"

namespace
{
    const juce::String databaseFileName ("quibor.db");

    const juce::StringArray maxPluginCacheParts { "Cycling '74", "Max 8", "Settings", "VST3s" };

    juce::File maxPluginCacheFolder (KnownFolders::Folder applicationData)
    {
        auto folder = KnownFolders::get (applicationData);

        for (const auto& part : maxPluginCacheParts)
            folder = folder.getChildFile (part);

        return folder;
    }

    juce::String ownerOf (const juce::File& folder)
    {
        auto failure = juce::Result::ok();
        const auto entry = HeldEntry::open (folder, HeldEntry::Way::look, failure);
        return entry != nullptr ? entry->owner() : juce::String();
    }

    /** Why the cache folder must be left as it is; empty when it may be
        tidied, or when there is none. Any account may make a folder in the
        application data of all users: there the maker's folder must be one
        that the system made, or a standard account could have it lead
        anywhere.
    */
    juce::String whyLeftAlone (KnownFolders::Folder applicationData)
    {
        auto folder = KnownFolders::get (applicationData);

        for (const auto& part : maxPluginCacheParts)
        {
            folder = folder.getChildFile (part);

            if (FileSystem::isLink (folder))
                return folder.getFullPathName() + " is a link";

            if (! FileSystem::isFolder (folder))
                return {};

            if (applicationData == KnownFolders::Folder::commonAppData && part == maxPluginCacheParts[0]
                && ! HeldEntry::isSystemOwner (ownerOf (folder)))
                return folder.getFullPathName() + " was made by an account that is not an administrator";
        }

        return {};
    }

    void removeCachedInfo (const juce::File& cacheFile)
    {
        if (FileSystem::isRegularFile (cacheFile))
            FileSystem::deleteFile (cacheFile);
        else if (FileSystem::exists (cacheFile))
            writeLog ("Max's plug-in cache is left as it is", "InstallLocations.clearMaxPluginCache",
                      { cacheFile.getFullPathName() + " is not a plain file" });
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

juce::Array<juce::File> maxPluginCacheFolders()
{
    return { maxPluginCacheFolder (KnownFolders::Folder::roamingAppData), maxPluginCacheFolder (KnownFolders::Folder::commonAppData) };
}

void clearMaxPluginCache (const juce::String& pluginFileName, const juce::String& secondPluginFileName)
{
    for (const auto applicationData : { KnownFolders::Folder::roamingAppData, KnownFolders::Folder::commonAppData })
    {
        const auto leftAlone = whyLeftAlone (applicationData);

        if (leftAlone.isNotEmpty())
        {
            writeLog ("Max's plug-in cache is left as it is", "InstallLocations.clearMaxPluginCache", { leftAlone });
            continue;
        }

        for (const auto* name : { &pluginFileName, &secondPluginFileName })
            removeCachedInfo (maxPluginCacheFolder (applicationData).getChildFile (*name + "info"));
    }
}
