#include "InstallationRun.h"

#include "FileInstallation.h"
#include "InstallLocations.h"
#include "InstalledVersion.h"
#include "InstallerTurn.h"
#include "database/DatabaseQuibor.h"
#include "database/Failpoint.h"
#include "environment/Environment.h"
#include "environment/Log.h"
#include "platform/FolderAccess.h"
#include "platform/PathComparison.h"

namespace
{
    juce::String validationFailure (const InstallSettings& settings)
    {
        if (! PathComparison::samePath (juce::File (settings.dataPath), Environment::dataLocationFor (settings.dataLocation)))
            return "No valid data location:\n\n" + settings.dataPath;

        if (! hasVst3InPath (settings.vst3Path))
            return "No valid VST3 plugin path:\n\n" + settings.vst3Path;

        if (! isExistingFolder (settings.maxPath))
            return "No valid Ableton User Library path:\n\n" + settings.maxPath;

        // The run is elevated and could write where only an administrator
        // may; the device goes only where the person at the desk could put it.
        if (! FolderAccess::desktopUserMayWrite (juce::File (settings.maxPath)))
            return "You may not add files to this folder:\n" + settings.maxPath
                   + "\n\nChoose a folder of your own, such as one in your Documents.";

        return {};
    }

    bool installProductFiles (InstallSettings& settings)
    {
        const InstallerTurn turn;

        if (! turn.isOurs())
        {
            settings.errorMessage = InstallerTurn::otherInstallerText;
            return false;
        }

        try
        {
            installFiles (settings, [] (int) {});
        }
        catch (const std::exception& e)
        {
            settings.errorMessage = juce::String::fromUTF8 (e.what());
            return false;
        }

        clearMaxPluginCache ("Quibor.vst3", "Quibor_Fx.vst3");
        QUIBOR_FAILPOINT ("after Max's cache");

        // The files are in place whatever becomes of the record; a failed write is logged.
        InstalledVersion::write (juce::File (settings.dataPath), settings.newVersion);
        return true;
    }

    bool writeProductFiles (InstallSettings& settings, const AroundFileStage& aroundFileStage)
    {
        auto written = false;
        const auto fileStage = [&settings, &written] { written = installProductFiles (settings); };

        if (aroundFileStage)
            aroundFileStage (fileStage);
        else
            fileStage();

        return written;
    }

    // Written wherever the log can still go: the product files are in place all the same.
    void notRecorded (const juce::String& why, const juce::String& detail)
    {
        writeLog ("The install paths were not recorded: " + why, "InstallationRun.updateDatabase", { detail });
    }

    bool recordInstallPaths (DatabaseQuibor& database, const InstallSettings& settings)
    {
        return database.setSettings ({ { "install_path_plugin", settings.vst3Path }, { "install_path_max", settings.maxPath } });
    }
}

bool placeProductFiles (InstallSettings& settings, const AroundFileStage& aroundFileStage)
{
    const auto failure = validationFailure (settings);

    if (failure.isNotEmpty())
    {
        settings.errorMessage = failure;
        return false;
    }

    return writeProductFiles (settings, aroundFileStage);
}

bool runInstallation (InstallSettings& settings, const AroundFileStage& aroundFileStage)
{
    settings.installSucceeded = placeProductFiles (settings, aroundFileStage);

    if (settings.installSucceeded)
        updateDatabase (settings);

    return settings.installSucceeded;
}

bool updateDatabase (InstallSettings& settings)
{
    Environment::createDataRoot (Environment::userDataLocation());

    if (! Environment::dataRootAvailable)
    {
        notRecorded ("the data folder is missing and could not be created", Environment::userDataLocation().getFullPathName());
        return false;
    }

    Environment::setupDirectories ("quibor.db");

    if (! Environment::checkFilesAndDirectories())
    {
        notRecorded ("the data folders are not complete", Environment::lastErrorMessage);
        return false;
    }

    const InstallerTurn turn;

    if (! turn.isOurs())
    {
        notRecorded ("another installer kept the settings database", Environment::databaseFile.getFullPathName());
        return false;
    }

    DatabaseQuibor database (Environment::databaseFile.getFullPathName());

    // A database that failed its check, or whose copy failed, is left as it is.
    if (! database.createBackup (Environment::backupDir))
        return false;

    database.initialize();
    return recordInstallPaths (database, settings);
}
