#include "InstallationRun.h"

#include "FileInstallation.h"
#include "InstallLocations.h"
#include "InstalledVersion.h"
#include "InstallerTurn.h"
#include "RunJournal.h"
#include "database/DatabaseQuibor.h"
#include "database/Failpoint.h"
#include "environment/Environment.h"
#include "environment/Log.h"
#include "platform/FolderPins.h"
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

    // From here to the end of the run no folder it works in can be moved or
    // swapped for a link; Max's cache is only tidied, and is left alone
    // (with a log line) where it cannot be held.
    juce::Result pinFolders (const InstallSettings& settings)
    {
        const juce::File dataPath (settings.dataPath);

        // The database's folders, where an earlier run made them, are held
        // now too: a link there is refused before any product file is written.
        for (const auto& folder :
             { juce::File (settings.maxPath), juce::File (settings.vst3Path), dataPath.getChildFile ("help"), Environment::logDir,
               Environment::dataDir, Environment::backupDir, RunJournal::defaultFile().getParentDirectory() })
        {
            const auto pinned = FolderPins::pin (folder);

            if (pinned.failed())
                return pinned;
        }

        for (const auto& cache : maxPluginCacheFolders())
        {
            const auto pinned = FolderPins::pin (cache);

            if (pinned.failed())
                writeLog ("Max's plug-in cache is left as it is", "InstallationRun.pinFolders", { pinned.getErrorMessage() });
        }

        return juce::Result::ok();
    }

    bool installProductFiles (InstallSettings& settings)
    {
        const InstallerTurn turn;

        if (! turn.isOurs())
        {
            settings.errorMessage = InstallerTurn::otherInstallerText;
            return false;
        }

        const auto pinned = pinFolders (settings);

        if (pinned.failed())
        {
            settings.errorMessage = pinned.getErrorMessage();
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
    const FolderPins::Scope pins;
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
    const FolderPins::Scope pins;
    settings.installSucceeded = placeProductFiles (settings, aroundFileStage);

    if (settings.installSucceeded)
        updateDatabase (settings);

    return settings.installSucceeded;
}

bool updateDatabase (InstallSettings& settings)
{
    const FolderPins::Scope pins;
    const auto pinned = FolderPins::pin (Environment::userDataLocation());

    if (pinned.failed())
    {
        notRecorded ("the data folder could not be held", pinned.getErrorMessage());
        return false;
    }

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

    // The tree's folders were made or found above; the database's and the
    // backups' are held from here on.
    for (const auto& folder : { Environment::dataDir, Environment::backupDir, Environment::logDir })
    {
        const auto held = FolderPins::pin (folder);

        if (held.failed())
        {
            notRecorded ("the data folders could not be held", held.getErrorMessage());
            return false;
        }
    }

    DatabaseQuibor database (Environment::databaseFile.getFullPathName());

    // A database that failed its check, or whose copy failed, is left as it is.
    if (! database.createBackup (Environment::backupDir))
        return false;

    database.initialize();
    return recordInstallPaths (database, settings);
}
