#include "FaultFixture.h"
#include "PipesAndDevices.h"
#include "database/DatabaseTestSupport.h"
#include "install/FileSizeLimit.h"
#include "install/InstallationRun.h"
#include "support/Link.h"
#include "support/ReleasedLater.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

namespace
{
    /** What a second run must leave of a settings database found in a given state. */
    enum class Outcome
    {
        untouched, // failed its check: byte for byte as found, no backup taken
        completed, // backed up, and both install paths recorded
        settingsKept, // backed up, but the settings rows as found: the writes were refused
        allOrNothing // backed up or not, but never one install path without the other
    };

    /** Something the database has to live with while the run goes on; released afterwards. */
    using Holder = std::shared_ptr<void>;

    struct DatabaseCase
    {
        const char* name;
        std::function<Holder (const juce::File& database)> spoil;
        Outcome outcome;
        std::vector<std::string> log;
        const char* othersRowKept = nullptr;
        const char* backupHolds = nullptr;
    };

    void PrintTo (const DatabaseCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    void writeBytes (const juce::File& file, const std::string& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    /** Another connection to the database that ran the statements and keeps what they began. */
    Holder connectionThatRan (const juce::File& database, const char* statements)
    {
        sqlite3* other = nullptr;
        EXPECT_EQ (sqlite3_open (database.getFullPathName().toRawUTF8(), &other), SQLITE_OK);
        // As a well-made writer does, it waits for readers to finish before it
        // commits: one that gave up when it met the run's read would lose its
        // own row, which says nothing about the run.
        sqlite3_busy_timeout (other, 10000);
        EXPECT_EQ (sqlite3_exec (other, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg (other);

        return Holder (other,
                       [] (void* connection)
                       {
                           auto* holder = static_cast<sqlite3*> (connection);

                           if (sqlite3_get_autocommit (holder) == 0)
                           {
                               EXPECT_EQ (sqlite3_exec (holder, "commit;", nullptr, nullptr, nullptr), SQLITE_OK)
                                   << sqlite3_errmsg (holder);
                           }

                           sqlite3_close (holder);
                       });
    }

    /** The backup folder replaced by a file, and put back afterwards. */
    Holder fileInPlaceOfTheBackupFolder (const juce::File& database)
    {
        const auto folder = database.getSiblingFile ("backup");
        const auto aside = folder.getSiblingFile ("backup aside");
        EXPECT_TRUE (folder.moveFileTo (aside));
        EXPECT_TRUE (folder.replaceWithText ("not a folder"));

        return Holder (nullptr,
                       [folder, aside] (void*)
                       {
                           folder.deleteFile();
                           aside.moveFileTo (folder);
                       });
    }

    /** What a run killed while writing beside its targets leaves behind. */
    Holder leftoversOfAKilledRun (const juce::File& database)
    {
        const auto data = database.getParentDirectory();
        Sandbox::writeFile (data.getChildFile (".last_backup_no_temp7Hq2.val"), "2");
        Sandbox::writeFile (data.getChildFile (".last_backup_no_temp.val"), "");
        Sandbox::writeFile (data.getChildFile ("backup/.Quibor_backup.tmp"), "half a backup");
        Sandbox::writeFile (data.getChildFile ("backup/.Quibor_backup.tmp-journal"), "half a journal");
        return {};
    }

    Holder statementsRun (const juce::File& database, const char* statements)
    {
        EXPECT_EQ (sqlitecheck::exec (database, statements), "");
        return {};
    }

    const std::string healthCheckQuery = "select _code from _health_check where _selector = 1; (Database.checkIntegrity)";
    const std::string healthCheckLookup = "SELECT COUNT(name) FROM sqlite_master WHERE type='table' AND name='_health_check';";
    const std::string checkFailed = "checkIntegrity failed (DatabaseQuibor.createBackup)";
    const std::string noHealthCheck = "Table _health_check doesn't exists! (Database.checkIntegrity)";

    /** A failing first query, as the opening and then the check log it. */
    std::vector<std::string> unreadable (const std::string& error)
    {
        return { error + " (Database.initialize)", healthCheckLookup + " (Database.initialize)", error + " (Database.checkIntegrity)",
                 healthCheckLookup + " (Database.checkIntegrity)", checkFailed };
    }

    const DatabaseCase databaseCases[] = {
        { "GarbageBytes",
          [] (const juce::File& db)
          {
              writeBytes (db, std::string (4096, '\x5a'));
              return Holder();
          },
          Outcome::untouched, unreadable ("file is not a database") },
        { "TruncatedFile",
          [] (const juce::File& db)
          {
              writeBytes (db, Sandbox::readBytes (db).substr (0, 3000));
              return Holder();
          },
          Outcome::untouched, unreadable ("database disk image is malformed") },
        { "ZeroLengthFile",
          [] (const juce::File& db)
          {
              writeBytes (db, {});
              return Holder();
          },
          Outcome::completed,
          {} },
        { "FolderInItsPlace",
          [] (const juce::File& db)
          {
              db.deleteFile();
              db.createDirectory();
              return Holder();
          },
          Outcome::untouched,
          { "unable to open database file (SQLite code *) (Database.openConnection)", "<database> (Database.openConnection)", noHealthCheck,
            checkFailed } },
        { "ChangedHealthCheckRow",
          [] (const juce::File& db) { return statementsRun (db, "update _health_check set _code = 'changed';"); },
          Outcome::untouched,
          { " (Database.checkIntegrity)", healthCheckQuery, checkFailed } },
        { "MissingHealthCheckRow",
          [] (const juce::File& db) { return statementsRun (db, "delete from _health_check;"); },
          Outcome::untouched,
          { " (Database.checkIntegrity)", healthCheckQuery, checkFailed } },
        { "NoHealthCheckTable",
          [] (const juce::File& db) { return statementsRun (db, "drop table _health_check;"); },
          Outcome::completed,
          {} },
        { "ReadOnlyFile",
          [] (const juce::File& db)
          {
              db.setReadOnly (true);
              return Holder (nullptr, [db] (void*) { db.setReadOnly (false); });
          },
          Outcome::allOrNothing,
          {} },
        { "HeldInAWriteTransaction",
          [] (const juce::File& db)
          { return connectionThatRan (db, "begin immediate; insert into Settings (Name, Value) values ('other', 'writer');"); },
          Outcome::allOrNothing,
          {},
          "select count(*) from Settings where Name = 'other' and Value = 'writer';" },
        { "TriggerRefusesTheSecondWrite",
          [] (const juce::File& db)
          {
              return statementsRun (db, "create trigger refuse before update on Settings when new.Name = 'install_path_max' "
                                        "begin select raise (abort, 'refused by a trigger'); end;");
          },
          Outcome::settingsKept,
          { "refused by a trigger (DatabaseQuibor.setSettings)",
            "update Settings set Value = '<max>' where Name = 'install_path_max'; (DatabaseQuibor.setSettings)" } },
        { "TriggerDropsTheSecondWrite",
          [] (const juce::File& db)
          {
              return statementsRun (db, "create trigger drop_it before update on Settings when new.Name = 'install_path_max' "
                                        "begin select raise (ignore); end;");
          },
          Outcome::settingsKept,
          { "the setting did not keep its value: install_path_max (DatabaseQuibor.setSettings)",
            "SELECT Value FROM Settings WHERE Name = 'install_path_max' (DatabaseQuibor.setSettings)" } },
        { "SettingsTableWithOtherColumns",
          [] (const juce::File& db)
          {
              return statementsRun (db, "drop table Settings; create table Settings (Name varchar(50) primary key, Other text);"
                                        "insert into Settings values ('max_backups', 'x');");
          },
          Outcome::settingsKept,
          { "table Settings has no column named Value (DatabaseQuibor.setSettings)",
            "insert into Settings (Name, Value) VALUES ('install_path_plugin', '<vst3>'); (DatabaseQuibor.setSettings)" } },
        { "FileInPlaceOfTheBackupFolder",
          fileInPlaceOfTheBackupFolder,
          Outcome::untouched,
          { "unable to open database file (SQLite code *) (DatabaseQuibor.createBackup)", "<backup 2> (DatabaseQuibor.createBackup)" } },
        { "WalModeWithARowOnlyInTheLog",
          [] (const juce::File& db)
          {
              return connectionThatRan (db, "pragma journal_mode = wal; pragma wal_autocheckpoint = 0;"
                                            "insert into Settings (Name, Value) values ('other', 'in the log');");
          },
          Outcome::completed,
          {},
          "select count(*) from Settings where Name = 'other';",
          "select count(*) from Settings where Name = 'other' and Value = 'in the log';" },
        { "LeftoversOfAKilledRun", leftoversOfAKilledRun, Outcome::completed, {} },
    };

    /** A table row's expected log line with the run's own paths put in. */
    std::vector<std::string> withPaths (std::vector<std::string> lines, const std::map<std::string, juce::String>& paths)
    {
        for (auto& line : lines)
            for (const auto& [name, path] : paths)
                line = juce::String (line).replace (name, path).toStdString();

        return lines;
    }

    /** The log lines match the expected ones, where "*" stands for what differs between systems (SQLite's extended codes). */
    void expectLogLike (const std::vector<std::string>& lines, const std::vector<std::string>& expected)
    {
        const auto matches = lines.size() == expected.size()
                             && std::equal (lines.begin(), lines.end(), expected.begin(),
                                            [] (const auto& line, const auto& pattern)
                                            { return juce::String (line).matchesWildcard (juce::String (pattern), false); });

        EXPECT_TRUE (matches) << testing::PrintToString (lines) << "\n  expected like\n" << testing::PrintToString (expected);
    }

    /** Files written beside their targets that a run left behind. */
    std::vector<std::string> temporaryFilesIn (const juce::File& folder)
    {
        std::vector<std::string> names;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
            if (entry.getFile().getFileName().startsWith (".") || entry.getFile().getFileName().contains ("-journal")
                || entry.getFile().getFileName().contains (".quibor-new-"))
                names.push_back (entry.getFile().getFileName().toStdString());

        return names;
    }

    const std::string settingsRows = "select * from Settings order by rowid;";

    class DamagedDatabase : public FaultRun, public testing::WithParamInterface<DatabaseCase>
    {};
}

TEST_P (DamagedDatabase, TheRunSucceedsAndTheDatabaseIsKeptOrCompleted)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());
    const auto firstPaths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));

    Holder holder = c.spoil (database());
    const auto found = readBytes (database());
    const auto rowsFound = sqlitecheck::query (database(), settingsRows);
    ASSERT_TRUE (logFile().deleteFile());
    chooseOtherFolders();

    EXPECT_TRUE (install());
    EXPECT_TRUE (settings.errorMessage.isEmpty());
    holder.reset();

    switch (c.outcome)
    {
        case Outcome::untouched:
            EXPECT_EQ (readBytes (database()), found);
            EXPECT_FALSE (backup (2).exists());
            EXPECT_EQ (readBytes (numberFile()), "1");
            break;

        case Outcome::completed:
            EXPECT_TRUE (sqlitecheck::integrityOk (database()));
            EXPECT_EQ (setting ("install_path_plugin"), settings.vst3Path.toStdString());
            EXPECT_EQ (setting ("install_path_max"), settings.maxPath.toStdString());
            EXPECT_EQ (readBytes (numberFile()), "2");
            break;

        case Outcome::settingsKept:
            EXPECT_TRUE (sqlitecheck::integrityOk (database()));
            EXPECT_EQ (sqlitecheck::query (database(), settingsRows), rowsFound);
            EXPECT_EQ (readBytes (numberFile()), "2");
            break;

        case Outcome::allOrNothing:
            EXPECT_TRUE (sqlitecheck::integrityOk (database()));
            {
                const auto paths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
                EXPECT_TRUE (paths == firstPaths
                             || paths == std::make_pair (settings.vst3Path.toStdString(), settings.maxPath.toStdString()))
                    << paths.first << " / " << paths.second;
                break;
            }
    }

    if (c.othersRowKept != nullptr)
    {
        EXPECT_EQ (sqlitecheck::scalar (database(), c.othersRowKept), "1");
    }

    if (c.backupHolds != nullptr)
    {
        EXPECT_EQ (sqlitecheck::scalar (backup (2), c.backupHolds), "1");
    }

    // A run that could not record the folders says why; how it says so is fixed
    // wherever the case behaves alike on every system.
    const auto recorded = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"))
                          == std::make_pair (settings.vst3Path.toStdString(), settings.maxPath.toStdString());
    EXPECT_TRUE (recorded || ! logLinesOf (logFile()).empty());

    if (c.outcome != Outcome::allOrNothing)
    {
        expectLogLike (logLinesOf (logFile()), withPaths (c.log, { { "<database>", database().getFullPathName() },
                                                                   { "<backup 2>", backup (2).getFullPathName() },
                                                                   { "<vst3>", settings.vst3Path },
                                                                   { "<max>", settings.maxPath } }));
    }

    EXPECT_EQ (temporaryFilesIn (userRoot()), std::vector<std::string>());
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, DamagedDatabase, testing::ValuesIn (databaseCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
namespace
{
    struct LockCase
    {
        const char* name;
        const char* statements; // run by another connection, which keeps what they began
        bool momentary; // released soon after the file stage, well within the busy timeout
        std::vector<std::string> log;
    };

    void PrintTo (const LockCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const char* const writer = "begin immediate; insert into Settings (Name, Value) values ('other', 'writer');";
    const char* const exclusive = "begin exclusive; insert into Settings (Name, Value) values ('other', 'writer');";
    const char* const reader = "begin; select count(*) from Settings;";

    const LockCase lockCases[] = {
        { "WriterForAMoment", writer, true, {} },
        { "ExclusiveForAMoment", exclusive, true, {} },
        { "ReaderForAMoment", reader, true, {} },
        { "WriterThroughout", writer, false, { "database is locked (Database.beginTransaction)" } },
        { "ExclusiveThroughout",
          exclusive,
          false,
          { "database is locked (Database.initialize)", healthCheckLookup + " (Database.initialize)",
            "database is locked (Database.checkIntegrity)", healthCheckLookup + " (Database.checkIntegrity)", checkFailed } },
        { "ReaderThroughout", reader, false, { "database is locked (Database.commitTransaction)" } },
    };

    class LockedDatabase : public FaultRun, public testing::WithParamInterface<LockCase>
    {};
}

TEST_P (LockedDatabase, AShortLockIsWaitedForAndALongOneLogged)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());
    const auto firstPaths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    ASSERT_TRUE (logFile().deleteFile());
    chooseOtherFolders();

    {
        // Started once the files are written, so that however long they take
        // the lock is still there when the database stage meets it.
        const auto held = std::chrono::milliseconds (500);
        auto other = connectionThatRan (database(), c.statements);
        std::optional<ReleasedLater> release;
        auto releasedAt = std::chrono::steady_clock::time_point::max();

        const auto releaseAfterTheFiles = [&] (const std::function<void()>& fileStage)
        {
            fileStage();
            releasedAt = std::chrono::steady_clock::now() + held;
            release.emplace (std::move (other), c.momentary ? std::optional (held) : std::nullopt);
        };

        EXPECT_TRUE (runInstallation (settings, releaseAfterTheFiles));

        if (c.momentary)
        {
            EXPECT_GE (std::chrono::steady_clock::now(), releasedAt) << "the database stage ended before the lock was let go";
        }
    }

    const auto paths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    const auto newPaths = std::make_pair (settings.vst3Path.toStdString(), settings.maxPath.toStdString());
    EXPECT_EQ (paths, c.momentary ? newPaths : firstPaths);

    if (c.statements != reader)
    {
        EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from Settings where Name = 'other';"), "1");
    }

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (logLinesOf (logFile()), c.log);
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, LockedDatabase, testing::ValuesIn (lockCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
namespace
{
    class BackupLimit : public FaultRun, public testing::WithParamInterface<const char*>
    {};
}

// Read as "unlimited", such a count would let the backups fill the disk: the default count of 10 holds.
TEST_P (BackupLimit, ACountOfNoneOrFewerRotatesAtTheDefault)
{
    ASSERT_TRUE (install());
    ASSERT_EQ (sqlitecheck::exec (database(), std::string ("update Settings set Value = '") + GetParam() + "' where Name = 'max_backups';"),
               "");
    writeFile (numberFile(), "10");

    EXPECT_TRUE (install());

    EXPECT_EQ (readBytes (numberFile()), "1");
    EXPECT_FALSE (backup (11).exists());
    EXPECT_EQ (sqlitecheck::scalar (backup (1), "select Value from Settings where Name = 'max_backups';"), GetParam());
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, BackupLimit, testing::Values ("0", "-1", "garbage", "-"),
                          [] (const auto& testCase) { return std::to_string (testCase.index); });

//==============================================================================
namespace
{
    struct NumberFileCase
    {
        const char* name;
        std::function<bool (const juce::File& numberFile, const juce::File& outside)> make; // false: not on this system
    };

    void PrintTo (const NumberFileCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const NumberFileCase numberFileCases[] = {
        { "Missing", [] (const juce::File& f, const juce::File&) { return f.deleteFile(); } },
        { "Empty", [] (const juce::File& f, const juce::File&) { return f.replaceWithText (""); } },
        { "Folder", [] (const juce::File& f, const juce::File&) { return f.deleteFile() && f.createDirectory().wasOk(); } },
        { "NamedPipe", [] (const juce::File& f, const juce::File&) { return f.deleteFile() && PipesAndDevices::makeFifo (f); } },
        { "LinkToEndlessZeros", [] (const juce::File& f, const juce::File&)
          { return PipesAndDevices::endlessFile() != juce::File() && f.deleteFile() && makeLink (PipesAndDevices::endlessFile(), f); } },
        { "LinkToAFileOutside", [] (const juce::File& f, const juce::File& outside)
          { return outside.replaceWithText ("1") && f.deleteFile() && makeLink (outside, f); } },
    };

    class NumberFileInTheWay : public FaultRun, public testing::WithParamInterface<NumberFileCase>
    {};
}

TEST_P (NumberFileInTheWay, TheRotationGoesOnWithoutOverwritingTheFirstBackup)
{
    ASSERT_TRUE (install());
    const auto firstBackup = sqlitecheck::content (backup (1));
    const auto outside = scratch.getChildFile ("outside.val");

    if (! GetParam().make (numberFile(), outside))
        GTEST_SKIP() << "this system has no such entry, or does not let the test make it";

    const auto outsideBefore = readBytes (outside);

    for (int run = 2; run <= 3; ++run)
    {
        chooseOtherFolders();
        EXPECT_TRUE (install());
        EXPECT_TRUE (backup (run).existsAsFile()) << run;
    }

    EXPECT_EQ (sqlitecheck::content (backup (1)), firstBackup);
    EXPECT_EQ (readBytes (outside), outsideBefore);
    EXPECT_EQ (setting ("install_path_max"), settings.maxPath.toStdString());

    if (! numberFile().isDirectory())
    {
        EXPECT_EQ (readBytes (numberFile()), "3");
        expectBackupsSound();
    }
}

INSTANTIATE_TEST_SUITE_P (Faults, NumberFileInTheWay, testing::ValuesIn (numberFileCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
namespace
{
    struct LinkCase
    {
        const char* name;
        const char* entry; // under the data root, replaced by a link to a copy outside the tree
        bool logIsTheLink; // then nothing may be written through it, so the run is made to log
        std::vector<std::string> log;
    };

    void PrintTo (const LinkCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const std::vector<std::string> databaseRefused = { "refused to write through the link <link> (Database.openConnection)",
                                                       "<database> (Database.openConnection)", noHealthCheck, checkFailed };

    const LinkCase linkCases[] = {
        { "TheDatabase", "data/quibor.db", false, databaseRefused },
        { "ItsJournal", "data/quibor.db-journal", false, databaseRefused },
        { "TheDataFolder", "data", false, databaseRefused },
        { "TheBackupFolder",
          "data/backup",
          false,
          { "refused to write through the link <link> (DatabaseQuibor.createBackup)", "<link> (DatabaseQuibor.createBackup)" } },
        { "TheLogFile", "log/quibor.log", true, {} },
        { "TheLogFolder", "log", true, {} },
    };

    class LinkInTheDataTree : public FaultRun, public testing::WithParamInterface<LinkCase>
    {};
}

TEST_P (LinkInTheDataTree, NothingIsWrittenThroughIt)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());

    const auto entry = userRoot().getChildFile (c.entry);
    const auto outside = scratch.getChildFile ("Outside").getChildFile (entry.getFileName());
    writeFile (logFile(), "before\r\n");

    if (! entry.exists())
        writeFile (entry, {});

    ASSERT_TRUE (outside.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (entry.moveFileTo (outside));

    if (! makeLink (outside, entry))
        GTEST_SKIP() << "this system does not let the test make a link";

    if (c.logIsTheLink)
    {
        ASSERT_EQ (sqlitecheck::exec (database(), "delete from _health_check;"), "");
    }
    else
    {
        ASSERT_TRUE (logFile().deleteFile());
    }

    const auto outsideBefore = contentsOf (outside.getParentDirectory());
    const auto databaseBefore = readBytes (database());
    chooseOtherFolders();

    EXPECT_TRUE (install());

    EXPECT_EQ (contentsOf (outside.getParentDirectory()), outsideBefore);
    EXPECT_EQ (readBytes (database()), databaseBefore);

    if (! c.logIsTheLink)
    {
        EXPECT_EQ (logLinesOf (logFile()),
                   withPaths (c.log, { { "<link>", entry.getFullPathName() }, { "<database>", database().getFullPathName() } }));
    }
}

INSTANTIATE_TEST_SUITE_P (Faults, LinkInTheDataTree, testing::ValuesIn (linkCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST_F (FaultRun, ABackupThatDoesNotFitIsNotKeptAndTheReasonLogged)
{
    if (! FileSizeLimit::isAvailable())
        GTEST_SKIP() << "this system cannot limit the size of the files a process writes";

    ASSERT_TRUE (install());
    ASSERT_TRUE (logFile().deleteFile());
    const auto found = readBytes (database());
    chooseOtherFolders();

    {
        const FileSizeLimit limit (4096);
        updateDatabase (settings);
    }

    EXPECT_EQ (readBytes (database()), found);
    EXPECT_FALSE (backup (2).exists());
    EXPECT_EQ (readBytes (numberFile()), "1");
    EXPECT_EQ (temporaryFilesIn (userRoot()), std::vector<std::string>());

    const auto lines = logLinesOf (logFile());
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_TRUE (juce::String (lines[0]).endsWith ("(DatabaseQuibor.createBackup)")) << lines[0];
    EXPECT_EQ (lines[1], backup (2).getFullPathName().toStdString() + " (DatabaseQuibor.createBackup)");
    expectBackupsSound();
}

TEST_F (FaultRun, ANamedPipeInPlaceOfTheDatabaseIsNotOpened)
{
    ASSERT_TRUE (install());
    ASSERT_TRUE (database().deleteFile());

    if (! PipesAndDevices::makeFifo (database()))
        GTEST_SKIP() << "this system keeps named pipes out of its folders";

    chooseOtherFolders();
    EXPECT_TRUE (install());

    EXPECT_FALSE (backup (2).exists());
    EXPECT_EQ (readBytes (numberFile()), "1");
    EXPECT_EQ (logLinesOf (logFile()),
               (std::vector<std::string> { "refused to open what is not a plain file (Database.openConnection)",
                                           database().getFullPathName().toStdString() + " (Database.openConnection)", noHealthCheck,
                                           checkFailed }));
}
