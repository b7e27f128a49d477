#include "Environment.h"

#include "Log.h"

#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/WhoseFolders.h"

#include <mutex>

juce::String Environment::makerName;
juce::String Environment::productName;

juce::File Environment::dataRoot;
juce::File Environment::logDir;
juce::File Environment::assetDir;
juce::File Environment::themeDir;
juce::File Environment::helpDir;
juce::File Environment::dataDir;
juce::File Environment::downloadDir;
juce::File Environment::backupDir;
juce::File Environment::databaseFile;

juce::String Environment::lastErrorMessage;
juce::String Environment::lastErrorSource;

bool Environment::dataRootAvailable = false;

namespace
{
    // Elevated by another account's password, the per-user folders may not
    // be the ones the person at the desktop expects: the log says once whose
    // they are.
    void logWhoseFolders()
    {
        static std::once_flag logged;
        std::call_once (logged,
                        []
                        {
                            for (const auto& note : WhoseFolders::notes())
                                writeLog (note, "KnownFolders");
                        });
    }
}

juce::File Environment::userDataLocation()
{
    logWhoseFolders();
    return KnownFolders::get (KnownFolders::Folder::roamingAppData).getChildFile (makerName).getChildFile (productName);
}

juce::File Environment::dataLocationFor (int dataLocationId)
{
    if (dataLocationId == userLocationId)
        return userDataLocation();

    return KnownFolders::get (KnownFolders::Folder::commonAppData).getChildFile (makerName).getChildFile (productName);
}

void Environment::setDataRoot (const juce::File& directory)
{
    dataRoot = directory;
    dataRootAvailable = FileSystem::exists (directory);
}

bool Environment::createDataRoot (const juce::File& directory)
{
    if (! FileSystem::exists (directory))
        FileSystem::createFolder (directory);

    setDataRoot (directory);
    return dataRootAvailable;
}

void Environment::setupDirectories (const juce::String& databaseFileName)
{
    if (! dataRootAvailable)
        return;

    logDir = dataRoot.getChildFile ("log");
    assetDir = dataRoot.getChildFile ("asset");
    themeDir = dataRoot.getChildFile ("theme");
    helpDir = dataRoot.getChildFile ("help");
    dataDir = dataRoot.getChildFile ("data");
    downloadDir = dataRoot.getChildFile ("download");
    backupDir = dataDir.getChildFile ("backup");
    databaseFile = dataDir.getChildFile (databaseFileName);
}

bool Environment::checkFilesAndDirectories()
{
    if (! dataRootAvailable)
        return false;

    // The data folder comes before the backup folder inside it.
    for (const auto* directory : { &logDir, &assetDir, &dataDir, &themeDir, &helpDir, &backupDir, &downloadDir })
    {
        if (! ensureDirectory (*directory))
        {
            lastErrorMessage = "path '" + directory->getFullPathName() + "' not available and couldn't be created.";
            lastErrorSource = "Environment::checkFilesAndDirectories";
            return false;
        }
    }

    // The log folder is there now: the lines of the run so far can go to it.
    writeKeptLogLines();
    return true;
}

bool Environment::ensureDirectory (const juce::File& directory)
{
    if (FileSystem::exists (directory))
        return true;

    return FileSystem::createFolder (directory).wasOk();
}

void Environment::reset()
{
    makerName = {};
    productName = {};

    for (auto* path : { &dataRoot, &logDir, &assetDir, &themeDir, &helpDir, &dataDir, &downloadDir, &backupDir, &databaseFile })
        *path = juce::File();

    lastErrorMessage = {};
    lastErrorSource = {};
    dataRootAvailable = false;
}
