#include "app/InstallingScope.h"
#include "database/DatabaseTestSupport.h"
#include "environment/Environment.h"
#include "install/InstallLocations.h"
#include "install/InstallSettings.h"
#include "install/InstallationRun.h"
#include "platform/KnownFolders.h"
#include "support/Sandbox.h"
#include "support/ShutOutFolder.h"
#include "ui/InstallingFlag.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    class InstallationRun : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            maxFolder = defaultMaxFolder();
            ASSERT_TRUE (maxFolder.createDirectory().wasOk());
            initDefaults (settings);
        }

        /** What the main component does when Install is pressed. */
        bool install() { return runInstallation (settings, InstallingScope::around); }

        juce::File userRoot() const { return Environment::userDataLocation(); }
        juce::File database() const { return userRoot().getChildFile ("data/quibor.db"); }
        juce::File backup (int n) const { return userRoot().getChildFile ("data/backup/Quibor_" + juce::String (n) + ".bak"); }
        juce::File numberFile() const { return userRoot().getChildFile ("data/last_backup_no.val"); }

        std::string setting (const char* key) const
        {
            return sqlitecheck::scalar (database(), std::string ("SELECT Value FROM Settings WHERE Name = '") + key + "';");
        }

        InstallSettings settings;
        juce::File maxFolder;
    };
}

TEST_F (InstallationRun, FirstInstallationOnACleanProfile)
{
    ASSERT_TRUE (install());
    EXPECT_FALSE (isInstalling);
    EXPECT_TRUE (settings.errorMessage.isEmpty());

    EXPECT_EQ (maxFolder.getChildFile ("=(Quibor)=.amxd").getSize(), 233854);
    EXPECT_EQ (juce::File (settings.vst3Path).getChildFile ("Quibor.vst3").getSize(), 6379520);
    EXPECT_EQ (userRoot().getChildFile ("help/Quibor_User_Manual_en.pdf").getSize(), 475816);

    for (const auto* folder : { "log", "asset", "data", "theme", "help", "data/backup", "download" })
        EXPECT_TRUE (userRoot().getChildFile (folder).isDirectory()) << folder;

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (sqlitecheck::scalar (database(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Settings';"), "1");
    EXPECT_EQ (setting ("install_path_plugin"), settings.vst3Path.toStdString());
    EXPECT_EQ (setting ("install_path_max"), settings.maxPath.toStdString());

    EXPECT_TRUE (backup (1).existsAsFile());
    EXPECT_TRUE (sqlitecheck::integrityOk (backup (1)));
    EXPECT_EQ (readBytes (numberFile()), "1");
}

TEST_F (InstallationRun, SecondInstallationTakesTheNextBackupAndProposesTheRecordedMaxFolder)
{
    const auto chosenMaxFolder = scratch.getChildFile ("Live Library/Max MIDI Effect");
    ASSERT_TRUE (chosenMaxFolder.createDirectory().wasOk());
    settings.maxPath = chosenMaxFolder.getFullPathName();
    ASSERT_TRUE (install());

    Environment::reset();
    InstallSettings second;
    initDefaults (second);
    EXPECT_EQ (second.maxPath, chosenMaxFolder.getFullPathName());

    settings = second;
    ASSERT_TRUE (install());
    EXPECT_TRUE (backup (2).existsAsFile());
    EXPECT_EQ (readBytes (numberFile()), "2");
    EXPECT_EQ (setting ("install_path_max"), chosenMaxFolder.getFullPathName().toStdString());
    EXPECT_EQ (sqlitecheck::scalar (database(), "SELECT count(*) FROM Settings WHERE Name = 'install_path_max';"), "1");
}

TEST_F (InstallationRun, ValidationFailuresChangeNothingOnDisk)
{
    struct Case
    {
        const char* name;
        std::function<void (InstallSettings&)> spoil;
        juce::String expectedPrefix;
        juce::String InstallSettings::*shownPath;
    };

    const Case cases[] = {
        { "data path elsewhere", [this] (auto& s) { s.dataPath = scratch.getChildFile ("elsewhere").getFullPathName(); },
          "No valid data location:\n\n", &InstallSettings::dataPath },
        { "common location chosen, user path shown", [] (auto& s) { s.dataLocation = 1; }, "No valid data location:\n\n",
          &InstallSettings::dataPath },
        { "VST3 path without vst3", [this] (auto& s) { s.vst3Path = scratch.getChildFile ("Plugins").getFullPathName(); },
          "No valid VST3 plugin path:\n\n", &InstallSettings::vst3Path },
        { "empty VST3 path", [] (auto& s) { s.vst3Path = {}; }, "No valid VST3 plugin path:\n\n", &InstallSettings::vst3Path },
        { "missing Max folder", [this] (auto& s) { s.maxPath = scratch.getChildFile ("gone").getFullPathName(); },
          "No valid Ableton User Library path:\n\n", &InstallSettings::maxPath },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto spoilt = settings;
        c.spoil (spoilt);
        const auto before = contentsOf (root);

        EXPECT_FALSE (runInstallation (spoilt, InstallingScope::around));
        EXPECT_EQ (spoilt.errorMessage, c.expectedPrefix + spoilt.*c.shownPath);
        EXPECT_FALSE (isInstalling);
        EXPECT_TRUE (contentsOf (root) == before);
    }
}

// The run is elevated: a folder only an administrator may write would take
// the device if the person at the desk could choose it.
TEST_F (InstallationRun, AMaxFolderTheDesktopUserMayNotWriteIsRefusedBeforeAnythingIsWritten)
{
    const ShutOutFolder shutOut (maxFolder);

    if (! shutOut.isInPlace())
        GTEST_SKIP() << "this system does not let the test keep the desktop user out of a folder";

    const auto before = contentsOf (root);

    EXPECT_FALSE (install());
    EXPECT_FALSE (isInstalling);
    EXPECT_EQ (settings.errorMessage, "You may not add files to this folder:\n" + maxFolder.getFullPathName()
                                          + "\n\nChoose a folder of your own, such as one in your Documents.");
    EXPECT_TRUE (contentsOf (root) == before);
}

TEST_F (InstallationRun, TheDataPathInOtherLetterCasePassesOnlyWhereTheSystemIgnoresCase)
{
    // Windows names one folder whatever the letter case; Linux names another.
    const auto caseIgnored = (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;
    settings.dataPath = settings.dataPath.toUpperCase();

    EXPECT_EQ (runInstallation (settings, InstallingScope::around), caseIgnored);
    EXPECT_EQ (settings.errorMessage, caseIgnored ? juce::String() : "No valid data location:\n\n" + settings.dataPath);
}

TEST_F (InstallationRun, ADeviceThatCannotBeReplacedStopsTheRunBeforeThePlugIn)
{
    const auto device = maxFolder.getChildFile ("=(Quibor)=.amxd");
    writeFile (device, "old device");
    ASSERT_TRUE (device.setReadOnly (true, false));

    EXPECT_FALSE (install());
    EXPECT_FALSE (isInstalling);
    EXPECT_EQ (settings.errorMessage, "Couldn't delete existing file:\n" + device.getFullPathName());
    EXPECT_EQ (readBytes (device), "old device");
    EXPECT_FALSE (juce::File (settings.vst3Path).getChildFile ("Quibor.vst3").exists());
    EXPECT_FALSE (database().exists());
}

TEST_F (InstallationRun, AFailedRunKeepsItsTextThroughALaterSuccess)
{
    const auto goodMaxPath = settings.maxPath;
    settings.maxPath = scratch.getChildFile ("gone").getFullPathName();
    ASSERT_FALSE (install());
    const auto failure = settings.errorMessage;

    settings.maxPath = goodMaxPath;
    EXPECT_TRUE (install());
    EXPECT_EQ (settings.errorMessage, failure);
}

TEST_F (InstallationRun, TheRunClearsMaxsPluginCache)
{
    const auto cache = KnownFolders::get (KnownFolders::Folder::roamingAppData).getChildFile ("Cycling '74/Max 8/Settings/VST3s");
    writeFile (cache.getChildFile ("Quibor.vst3info"), "{}");
    writeFile (cache.getChildFile ("Other.vst3info"), "{}");

    ASSERT_TRUE (install());

    EXPECT_FALSE (cache.getChildFile ("Quibor.vst3info").exists());
    EXPECT_TRUE (cache.getChildFile ("Other.vst3info").exists());
}

TEST_F (InstallationRun, AnIncompleteDataTreeLeavesTheDatabaseAlone)
{
    writeFile (userRoot().getChildFile ("data"), "a file where the data folder should be");

    EXPECT_TRUE (install());
    EXPECT_FALSE (Environment::lastErrorMessage.isEmpty());
    EXPECT_EQ (readBytes (userRoot().getChildFile ("data")), "a file where the data folder should be");

    const auto log = userRoot().getChildFile ("log/quibor.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("The install paths were not recorded: the data folders are not complete")) << log;
    EXPECT_TRUE (log.contains (Environment::lastErrorMessage)) << log;
}

TEST_F (InstallationRun, ADatabaseThatFailsItsCheckIsLeftUntouchedAndTheRunStillSucceeds)
{
    ASSERT_TRUE (install());
    ASSERT_EQ (sqlitecheck::exec (database(), "update _health_check set _code = 'tampered';"), "");
    const auto before = readBytes (database());
    const auto logFile = userRoot().getChildFile ("log/quibor.log");
    ASSERT_TRUE (logFile.deleteFile());

    settings.vst3Path = settings.vst3Path + "/Other VST3";
    ASSERT_TRUE (juce::File (settings.vst3Path).createDirectory().wasOk());
    EXPECT_TRUE (install());

    EXPECT_EQ (readBytes (database()), before);
    EXPECT_FALSE (backup (2).exists());
    EXPECT_EQ (readBytes (numberFile()), "1");
    EXPECT_EQ (logLinesOf (logFile),
               (std::vector<std::string> { " (Database.checkIntegrity)",
                                           "select _code from _health_check where _selector = 1; (Database.checkIntegrity)",
                                           "checkIntegrity failed (DatabaseQuibor.createBackup)" }));
}

namespace
{
    struct EarlyLineCase
    {
        const char* name;
        bool databaseFails; // a folder in the database's place, planted once the files are written
        std::vector<std::string> laterLines; // "*" stands for SQLite's extended code
    };

    void PrintTo (const EarlyLineCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const EarlyLineCase earlyLineCases[] = {
        { "AndNothingElse", false, {} },
        { "BeforeADatabaseFailure",
          true,
          { "unable to open database file (SQLite code *) (Database.openConnection)", "<database> (Database.openConnection)",
            "Table _health_check doesn't exists! (Database.checkIntegrity)", "checkIntegrity failed (DatabaseQuibor.createBackup)" } },
    };

    class EarlyLogLine : public InstallationRun, public testing::WithParamInterface<EarlyLineCase>
    {};
}

TEST_P (EarlyLogLine, ARecordReadBeforeTheUserDataTreeIsLoggedIntoIt)
{
    const auto& c = GetParam();
    const auto commonRecord = Environment::dataLocationFor (Environment::commonLocationId).getChildFile ("installed_version.val");
    writeFile (commonRecord, "not a version");
    ASSERT_FALSE (userRoot().exists());

    Environment::reset();
    initDefaults (settings);

    const auto databaseStaysAway = [this, &c] (const std::function<void()>& fileStage)
    {
        InstallingScope::around (fileStage);

        if (c.databaseFails)
        {
            ASSERT_TRUE (database().createDirectory().wasOk());
        }
    };

    // A failure inside the scope leaves the scope only: the run goes on.
    auto succeeded = false;
    ASSERT_NO_FATAL_FAILURE (succeeded = runInstallation (settings, databaseStaysAway));
    ASSERT_TRUE (succeeded);

    std::vector<std::string> expected { "The recorded installed version is ignored: it does not hold a version (InstalledVersion)",
                                        commonRecord.getFullPathName().toStdString() + " (InstalledVersion)" };

    for (const auto& line : c.laterLines)
        expected.push_back (juce::String (line).replace ("<database>", database().getFullPathName()).toStdString());

    const auto lines = logLinesOf (userRoot().getChildFile ("log/quibor.log"));
    ASSERT_EQ (lines.size(), expected.size()) << testing::PrintToString (lines);

    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE (juce::String (lines[i]).matchesWildcard (expected[i], false)) << lines[i] << "\n  expected like\n" << expected[i];
}

INSTANTIATE_TEST_SUITE_P (Log, EarlyLogLine, testing::ValuesIn (earlyLineCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
