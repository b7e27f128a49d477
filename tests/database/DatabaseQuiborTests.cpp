// The product schema, its default rows and the version-2 step.

#include "DatabaseTestSupport.h"

#include "database/DatabaseQuibor.h"

#include <sqlite3.h>

using sqlitecheck::Rows;

namespace
{
    using ProductDatabase = DatabaseSandbox;

    const Rows defaultRows = {
        { "db_version", "1" },   { "current_theme", "Default" },  { "last_window_bounds", "0 0 0 0" }, { "last_window_scalefactor", "1" },
        { "max_backups", "10" }, { "instant_pattern_save", "1" }, { "release_info", "1.3.0" },
    };

    const std::string settingsRowsInInsertionOrder = "select Name, Value from Settings order by rowid;";

    const std::string createSettings = "CREATE TABLE Settings (Name varchar(50) primary key, Value text null)";
    const std::string createDevices = "CREATE TABLE MidiTargetDevices (DeviceId int primary key, DeviceName varchar(50) not null, "
                                      "DeviceType int not null, ParameterType int not null)";
    const std::string createParameters = "CREATE TABLE MidiTargetParameters (DeviceId int , ParameterId int not null, "
                                         "ParameterName varchar(50) null, ParameterType int not null, primary key (DeviceId, ParameterId))";

    const std::vector<std::string> allTables { "MidiTargetDevices", "MidiTargetParameters", "Settings", "_health_check" };

    int countStatements (unsigned, void* counter, void*, void*)
    {
        ++*static_cast<int*> (counter);
        return 0;
    }
}

TEST_F (ProductDatabase, ANewFileGetsTheWholeSchemaAndTheSevenDefaultRowsInOrder)
{
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        EXPECT_TRUE (db.createdNew);
        EXPECT_EQ (sqlitecheck::tables (dbFile), std::vector<std::string> { "_health_check" });

        EXPECT_TRUE (db.initialize());
        EXPECT_FALSE (db.inTransaction);
        EXPECT_TRUE (db.checkIntegrity());
    }

    EXPECT_EQ (sqlitecheck::tables (dbFile), allTables);
    EXPECT_EQ (sqlitecheck::query (dbFile, settingsRowsInInsertionOrder), defaultRows);
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from MidiTargetDevices;"), "0");
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from MidiTargetParameters;"), "0");
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from _health_check;"), "1");
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select sql from sqlite_master where name = 'Settings';"), createSettings);
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select sql from sqlite_master where name = 'MidiTargetDevices';"), createDevices);
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select sql from sqlite_master where name = 'MidiTargetParameters';"), createParameters);
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from Settings where typeof(Value) <> 'text';"), "0");
    EXPECT_TRUE (sqlitecheck::integrityOk (dbFile));
    EXPECT_FALSE (logFile.exists());
}

TEST_F (ProductDatabase, OneUpgradeStepIsRegisteredUnderVersionTwo)
{
    DatabaseQuibor db (dbFile.getFullPathName());

    ASSERT_EQ (db.upgradeSteps.size(), 1u);
    EXPECT_EQ (db.upgradeSteps.begin()->first, 2);
    EXPECT_TRUE (static_cast<bool> (db.upgradeSteps.begin()->second));
}

TEST_F (ProductDatabase, AnExistingSettingsTableIsLeftAloneAndTheMissingTablesAreCreated)
{
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table Settings (Name varchar(50) primary key, Value text null);"
                                          "insert into Settings values ('db_version', '7'), ('current_theme', 'Dark');"),
               "");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_TRUE (db.initialize());
    EXPECT_FALSE (db.inTransaction);

    EXPECT_EQ (sqlitecheck::tables (dbFile), allTables);
    EXPECT_EQ (sqlitecheck::query (dbFile, settingsRowsInInsertionOrder), (Rows { { "db_version", "7" }, { "current_theme", "Dark" } }));

    // A missing "max_backups" row is not added; reading it gives the fallback.
    EXPECT_EQ (DatabaseQuibor::getSetting ("max_backups", db), "10");
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from Settings where Name = 'max_backups';"), "0");
}

TEST_F (ProductDatabase, OnlyTheMissingOfTheTwoMidiTablesIsCreated)
{
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table Settings (Name varchar(50) primary key, Value text null);"
                                          "create table MidiTargetParameters (x int); insert into MidiTargetParameters values (3);"),
               "");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_TRUE (db.initialize());

    EXPECT_EQ (sqlitecheck::tables (dbFile), allTables);
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select x from MidiTargetParameters;"), "3");
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select sql from sqlite_master where name = 'MidiTargetDevices';"), createDevices);
}

TEST_F (ProductDatabase, ACompleteSchemaRunsOnlyTheThreeExistenceQueries)
{
    {
        DatabaseQuibor create (dbFile.getFullPathName());
        ASSERT_TRUE (create.initialize());
    }
    const auto before = readBytes (dbFile);

    DatabaseQuibor db (dbFile.getFullPathName());
    int statements = 0;
    sqlite3_trace_v2 (db.connection.get(), SQLITE_TRACE_STMT, countStatements, &statements);

    EXPECT_TRUE (db.initialize());
    EXPECT_EQ (statements, 3);
    EXPECT_FALSE (db.inTransaction);
    EXPECT_EQ (readBytes (dbFile), before);
}

TEST_F (ProductDatabase, AFailureAtTheLastTableLeavesNothingOfTheCallBehind)
{
    // An index named like the last table: no such table, but its create fails.
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table T (x int); create index MidiTargetParameters on T (x);"), "");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_FALSE (db.initialize());
    EXPECT_FALSE (db.inTransaction);

    EXPECT_EQ (logLines(), (std::vector<std::string> { "there is already an index named MidiTargetParameters (DatabaseQuibor.initialize)",
                                                       "create table if not exists MidiTargetParameters"
                                                           + std::string (DatabaseQuibor::midiTargetParametersColumns)
                                                           + " (DatabaseQuibor.initialize)" }));

    // Neither "Settings" nor "MidiTargetDevices", created earlier in the same call, is left.
    EXPECT_EQ (sqlitecheck::tables (dbFile), (std::vector<std::string> { "T", "_health_check" }));
    EXPECT_TRUE (sqlitecheck::integrityOk (dbFile));

    // The object goes on working: once the obstacle is gone the schema is made.
    ASSERT_TRUE (db.execute ("drop index MidiTargetParameters;"));
    EXPECT_TRUE (db.initialize());
    EXPECT_EQ (sqlitecheck::query (dbFile, settingsRowsInInsertionOrder), defaultRows);
}

TEST_F (ProductDatabase, AFailureInTheMiddleTableLeavesNoSettingsBehind)
{
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table T (x int); create index MidiTargetDevices on T (x);"), "");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_FALSE (db.initialize());
    EXPECT_FALSE (db.inTransaction);

    EXPECT_EQ (logLines(), (std::vector<std::string> { "there is already an index named MidiTargetDevices (DatabaseQuibor.initialize)",
                                                       "create table if not exists MidiTargetDevices"
                                                           + std::string (DatabaseQuibor::midiTargetDevicesColumns)
                                                           + " (DatabaseQuibor.initialize)" }));
    EXPECT_EQ (sqlitecheck::tables (dbFile), (std::vector<std::string> { "T", "_health_check" }));
}

TEST_F (ProductDatabase, AFailureCreatingSettingsLogsItsStatement)
{
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table T (x int); create index Settings on T (x);"), "");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_FALSE (db.initialize());
    EXPECT_FALSE (db.inTransaction);

    EXPECT_EQ (logLines(),
               (std::vector<std::string> {
                   "there is already an index named Settings (DatabaseQuibor.initialize)",
                   "create table if not exists Settings (Name varchar(50) primary key, Value text null); (DatabaseQuibor.initialize)" }));
    EXPECT_EQ (sqlitecheck::tables (dbFile), (std::vector<std::string> { "T", "_health_check" }));
}

TEST_F (ProductDatabase, AFailingDefaultRowLogsItsStatementAndLeavesNothing)
{
    // A view named "Settings": the create is skipped ("if not exists"), the first insert fails.
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create view Settings as select 'a' as Name, 'b' as Value;"), "");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_FALSE (db.initialize());
    EXPECT_FALSE (db.inTransaction);

    EXPECT_EQ (logLines(),
               (std::vector<std::string> { "cannot modify Settings because it is a view (DatabaseQuibor.initialize)",
                                           "insert into Settings (Name, Value) VALUES ('db_version', '1'); (DatabaseQuibor.initialize)" }));
    EXPECT_EQ (sqlitecheck::tables (dbFile), std::vector<std::string> { "_health_check" });
}

TEST_F (ProductDatabase, AFailedOpenMakesInitializeFailThroughTheTransaction)
{
    const auto folder = scratch.getChildFile ("folder.db");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    DatabaseQuibor db (folder.getFullPathName());
    EXPECT_FALSE (db.isOpen());
    ASSERT_TRUE (logFile.deleteFile());
    EXPECT_FALSE (db.initialize());

    const auto lines = logLines();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0], db.lastError.toStdString() + " (Database.beginTransaction)");
}

TEST_F (ProductDatabase, AnOpenFileThatCannotBeReadIsNotGivenTheSchema)
{
    writeFile (dbFile, juce::String::repeatedString ("Z", 4096));
    const auto before = readBytes (dbFile);

    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.isOpen());
    ASSERT_TRUE (logFile.deleteFile());

    // The failed lookup says nothing about the table: no transaction is tried.
    EXPECT_FALSE (db.initialize());
    EXPECT_EQ (logLines(),
               (std::vector<std::string> {
                   "file is not a database (DatabaseQuibor.initialize)",
                   "SELECT COUNT(name) FROM sqlite_master WHERE type='table' AND name='Settings'; (DatabaseQuibor.initialize)" }));
    EXPECT_EQ (readBytes (dbFile), before);
}

TEST_F (ProductDatabase, TheVersionTwoStepOnANewDatabase)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.initialize());
    ASSERT_TRUE (db.execute ("update Settings set Value = '1 2 3 4' where Name = 'last_window_bounds';"));

    EXPECT_TRUE (db.upgradeSteps.at (2) (db));
    EXPECT_FALSE (db.inTransaction);

    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'last_window_bounds';"), "0 0 0 0");
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'db_version';"), "2");
}

TEST_F (ProductDatabase, TheVersionTwoStepWithScaleFactorZeroChangesNothing)
{
    for (const auto* factor : { "0", "abc", "0.0" })
    {
        SCOPED_TRACE (factor);
        ASSERT_TRUE (dbFile.deleteFile());

        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (db.initialize());
        ASSERT_TRUE (DatabaseQuibor::setSetting ("last_window_scalefactor", factor, db));
        ASSERT_TRUE (DatabaseQuibor::setSetting ("last_window_bounds", "1 2 3 4", db));

        EXPECT_FALSE (DatabaseQuibor::upgradeToVersion2 (db));
        EXPECT_FALSE (db.inTransaction);

        EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'last_window_bounds';"), "1 2 3 4");
        EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'db_version';"), "1");
    }
}

TEST_F (ProductDatabase, TheVersionTwoStepWithoutASettingsTableFailsAndRollsBack)
{
    DatabaseQuibor db (dbFile.getFullPathName());

    EXPECT_FALSE (DatabaseQuibor::upgradeToVersion2 (db));
    EXPECT_FALSE (db.inTransaction);
    EXPECT_EQ (sqlitecheck::tables (dbFile), std::vector<std::string> { "_health_check" });
}

TEST_F (ProductDatabase, ADatabaseMadeByOurCodeIsSoundForSqlite)
{
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (db.initialize());
        ASSERT_TRUE (db.createBackup (backupDir));
    }

    EXPECT_TRUE (sqlitecheck::integrityOk (dbFile));
    EXPECT_TRUE (sqlitecheck::integrityOk (backupDir.getChildFile ("Quibor_1.bak")));
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "pragma journal_mode;"), "delete");
    EXPECT_FALSE (dbFile.getSiblingFile ("quibor.db-journal").exists());
}

TEST_F (ProductDatabase, TheSqliteShellFindsADatabaseOfOursSound)
{
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (db.createBackup (backupDir));
        ASSERT_TRUE (db.initialize());
        ASSERT_TRUE (db.beginTransaction());
        ASSERT_TRUE (DatabaseQuibor::setSetting ("install_path_max", "C:\\Users\\O'Neil\\x'); DROP TABLE Settings;--", db));
        ASSERT_TRUE (db.commitTransaction());
    }

    juce::ChildProcess shell;

    if (! shell.start (juce::StringArray { "sqlite3", dbFile.getFullPathName(), "pragma integrity_check;",
                                           "select Value from Settings where Name = 'install_path_max';" }))
        GTEST_SKIP() << "no sqlite3 command-line shell here";

    const auto output = shell.readAllProcessOutput();
    EXPECT_TRUE (shell.waitForProcessToFinish (10000));
    EXPECT_EQ (output.trim(), "ok\nC:\\Users\\O'Neil\\x'); DROP TABLE Settings;--") << output;
}
