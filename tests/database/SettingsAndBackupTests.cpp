// Settings access and the rotating backup.

#include "DatabaseTestSupport.h"

#include "database/DatabaseQuibor.h"
#include "environment/Environment.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using sqlitecheck::Rows;

namespace
{
    using Settings = DatabaseSandbox;

    // The rotation keeps its state in two places: numbered files in the backup folder, and the
    // last number used in a file in the data folder. Clearing the backup folder alone therefore
    // does not reset the count.
    class Backups : public DatabaseSandbox
    {
    protected:
        juce::File numberFile() const { return dataDir.getChildFile ("last_backup_no.val"); }
        juce::File backup (int number) const { return backupDir.getChildFile ("Quibor_" + juce::String (number) + ".bak"); }

        /** A product database with its schema, and "max_backups" set as given (nullptr: row deleted). */
        void makeDatabase (const char* maxBackups)
        {
            // The connection closes when this function returns, so callers can open, change or
            // delete the file afterwards.
            DatabaseQuibor db (dbFile.getFullPathName());
            ASSERT_TRUE (db.initialize());

            // A failed ASSERT leaves only this function; the calling test goes on.
            if (maxBackups == nullptr)
                ASSERT_TRUE (db.execute ("delete from Settings where Name = 'max_backups';"));
            else
                ASSERT_TRUE (DatabaseQuibor::setSetting ("max_backups", maxBackups, db));
        }

        /** The backup files present, by name, sorted. */
        std::vector<std::string> backupNames() const
        {
            std::vector<std::string> names;
            for (const auto& f : backupDir.findChildFiles (juce::File::findFiles, false))
                names.push_back (f.getFileName().toStdString());
            // The order is that of text, in which "Quibor_10.bak" comes before "Quibor_2.bak".
            std::sort (names.begin(), names.end());
            return names;
        }
    };

    // Pairs of a key and the text given when it has no value. These are not always the values that
    // initialize stores: "instant_pattern_save" falls back to "0" but is "1" in a fresh database.
    // A key with an empty fallback gives the same result as an unknown key.
    const char* const everyKey[][2] = {
        { "db_version", "1" },
        { "current_theme", "Default" },
        { "last_window_bounds", "0 0 0 0" },
        { "last_window_scalefactor", "1" },
        { "max_backups", "10" },
        { "swing_fader_interval", "25" },
        { "octave_random_min", "-2" },
        { "octave_random_max", "2" },
        { "duration_random_min", "0" },
        { "duration_random_max", "100" },
        { "duration_default", "100" },
        { "velocity_random_min", "0" },
        { "velocity_random_max", "100" },
        { "velocity_default", "100" },
        { "swing_random_min", "0" },
        { "swing_random_max", "75" },
        { "divider_random_min", "1" },
        { "divider_random_max", "4" },
        { "noterepeat_random_min", "" },
        { "noterepeat_random_max", "7" },
        { "show_info_text", "1" },
        { "show_track_info", "1" },
        { "steplength_section_may_exceed_master", "1" },
        { "automation_value_option", "2" },
        { "automation_compensation", "" },
        { "automation_compensation_version", "" },
        { "instant_pattern_save", "0" },
        { "check_for_update", "0" },
        { "asked_for_check_for_update", "1" },
        { "update_version", "" },
        { "gui_render_mode", "1" },
        { "show_opengl_reset_message", "" },
        { "mversion", "1" },
        { "release_info", "" },
        { "app_version", "" },
        { "plugin_path", "" },
        { "max_path", "" },
        { "install_path_plugin", "" },
        { "install_path_max", "" },
    };
}

//==============================================================================
TEST (SettingOrDefault, EveryKeyOfTheTableGivesItsFallback)
{
    for (const auto& entry : everyKey)
        EXPECT_EQ (DatabaseQuibor::settingOrDefault (entry[0], {}), juce::String (entry[1])) << entry[0];
}

TEST (SettingOrDefault, AValueIsReturnedUnchangedAndUnknownKeysGiveEmptyText)
{
    EXPECT_EQ (DatabaseQuibor::settingOrDefault ("max_backups", "3"), "3");
    // Only empty text counts as missing; a single space is a value and is returned as it is.
    EXPECT_EQ (DatabaseQuibor::settingOrDefault ("max_backups", " "), " ");
    EXPECT_EQ (DatabaseQuibor::settingOrDefault ("no_such_key", {}), "");
    // Keys are compared with their case, so this spelling is an unknown key.
    EXPECT_EQ (DatabaseQuibor::settingOrDefault ("Max_Backups", {}), "");
    EXPECT_EQ (DatabaseQuibor::settingOrDefault ("no_such_key", "x"), "x");
}

TEST (SqlTextLiteral, QuotesAreDoubled)
{
    EXPECT_EQ (DatabaseQuibor::sqlTextLiteral ("abc"), "'abc'");
    EXPECT_EQ (DatabaseQuibor::sqlTextLiteral ("it's"), "'it''s'");
    EXPECT_EQ (DatabaseQuibor::sqlTextLiteral (""), "''");
    // The two quotes become four, and the enclosing pair makes six.
    EXPECT_EQ (DatabaseQuibor::sqlTextLiteral ("''"), "''''''");
}

//==============================================================================
TEST_F (Settings, AnyTextRoundTripsExactly)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.initialize());

    // The texts include ways to end an SQL literal early, comment marks, characters of up to four
    // UTF-8 bytes and control characters. Each must come back unchanged from the same connection
    // and from the file.
    const juce::String values[] = {
        "C:\\Users\\O'Brien\\Documents\\Ableton\\User Library",
        "x'); DROP TABLE Settings;--",
        "'",
        "''",
        "\"double\" and `back` quotes; -- comment /* c */",
        juce::String::fromUTF8 ("C:\\Users\\J\xc3\xbcrgen\\M\xc3\xbcsik \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb9"),
        "line\r\nbreak\ttab",
    };

    for (const auto& value : values)
    {
        SCOPED_TRACE (value.toStdString());
        EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_max", value, db));
        EXPECT_EQ (DatabaseQuibor::getSetting ("install_path_max", db), value);

        // On disk, read by SQLite itself: the exact UTF-8 bytes, stored as text.
        EXPECT_EQ (sqlitecheck::query (dbFile, "select Value, typeof(Value) from Settings where Name = 'install_path_max';"),
                   (Rows { { value.toStdString(), "text" } }));
    }

    // The seven writes share one key and so leave one row for it. A row for each write, or a table
    // lost to the DROP text, would change this number.
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from Settings;"), "8");
    EXPECT_TRUE (sqlitecheck::integrityOk (dbFile));
}

TEST_F (Settings, KeysWithQuotesAreStoredExactlyToo)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.initialize());

    // If the quote were passed on undoubled, the text after it would become part of the where
    // clause, and "or 1=1" would match every row.
    const juce::String key ("it's a key') or 1=1 --");
    EXPECT_TRUE (DatabaseQuibor::setSetting (key, "v1", db));
    EXPECT_TRUE (DatabaseQuibor::setSetting (key, "v2", db));
    EXPECT_EQ (DatabaseQuibor::getSetting (key, db), "v2");

    EXPECT_EQ (sqlitecheck::query (dbFile, "select Value from Settings where Name = 'it''s a key'') or 1=1 --';"), (Rows { { "v2" } }));
    // The other rows must be untouched; an update of the whole table would have put "v2" here.
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'db_version';"), "1");
}

TEST_F (Settings, SettingTwiceLeavesOneRowWithTheSecondValue)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.initialize());

    // The key has no row yet, so the first call has to add one and the second has to change it.
    EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_plugin", "first", db));
    EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_plugin", "second", db));

    EXPECT_EQ (sqlitecheck::query (dbFile, "select Value from Settings where Name = 'install_path_plugin';"), (Rows { { "second" } }));

    // An existing default row is updated in place, not duplicated.
    EXPECT_TRUE (DatabaseQuibor::setSetting ("max_backups", "4", db));
    EXPECT_EQ (sqlitecheck::query (dbFile, "select Value from Settings where Name = 'max_backups';"), (Rows { { "4" } }));
    EXPECT_FALSE (logFile.exists());
}

TEST_F (Settings, AnEmptyValueIsStoredAsTextAndReadsAsTheFallback)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.initialize());

    EXPECT_TRUE (DatabaseQuibor::setSetting ("current_theme", "", db));
    EXPECT_EQ (sqlitecheck::query (dbFile, "select Value, typeof(Value) from Settings where Name = 'current_theme';"),
               (Rows { { "", "text" } }));
    // The row exists, but empty text reads as missing. A caller therefore cannot store an empty
    // value and get it back for a key that has a fallback. NULL, set below, is treated alike.
    EXPECT_EQ (DatabaseQuibor::getSetting ("current_theme", db), "Default");

    ASSERT_TRUE (db.execute ("update Settings set Value = NULL where Name = 'current_theme';"));
    EXPECT_EQ (DatabaseQuibor::getSetting ("current_theme", db), "Default");
}

TEST_F (Settings, AMissingRowReadsAsItsFallback)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.initialize());

    // A fresh database has no row for this key, and its fallback is empty.
    EXPECT_EQ (DatabaseQuibor::getSetting ("install_path_max", db), "");
    EXPECT_EQ (DatabaseQuibor::getSetting ("octave_random_min", db), "-2");
    // This and the next value come from rows that initialize wrote: the fallbacks of these keys
    // are "" and "0".
    EXPECT_EQ (DatabaseQuibor::getSetting ("release_info", db), "1.3.0");
    EXPECT_EQ (DatabaseQuibor::getSetting ("instant_pattern_save", db), "1");
}

TEST_F (Settings, WithoutASettingsTableReadsGiveFallbacksAndWritesFail)
{
    // Without initialize the file holds only the health-check table that the constructor makes.
    DatabaseQuibor db (dbFile.getFullPathName());

    EXPECT_EQ (DatabaseQuibor::getSetting ("max_backups", db), "10");
    EXPECT_EQ (DatabaseQuibor::getSetting ("install_path_max", db), "");

    EXPECT_FALSE (DatabaseQuibor::setSetting ("install_path_max", "D:\\Max", db));
    EXPECT_EQ (db.lastError, "no such table: Settings");
    // setSetting starts with the update, and its failure ends the call, so no insert follows. The
    // error is left in lastError for the caller and not logged.
    EXPECT_EQ (db.lastQuery, "update Settings set Value = 'D:\\Max' where Name = 'install_path_max';");
    EXPECT_FALSE (logFile.exists());
    EXPECT_EQ (sqlitecheck::tables (dbFile), std::vector<std::string> { "_health_check" });
}

TEST_F (Settings, TwoWritesInOneTransactionAsTheInstallationRunMakesThem)
{
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        // The backup comes first, so it holds the file as it was before initialize changes it. It
        // also has to come before beginTransaction, since createBackup refuses to work inside an
        // open transaction.
        ASSERT_TRUE (db.createBackup (backupDir));
        ASSERT_TRUE (db.initialize());
        ASSERT_TRUE (db.beginTransaction());
        EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_plugin", "C:\\Program Files\\Common Files\\VST3", db));
        EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_max", "C:\\Users\\O'Neil\\Max MIDI Effect", db));
        ASSERT_TRUE (db.commitTransaction());
    }

    EXPECT_EQ (sqlitecheck::query (dbFile, "select Name, Value from Settings where Name like 'install_path_%' order by rowid;"),
               (Rows { { "install_path_plugin", "C:\\Program Files\\Common Files\\VST3" },
                       { "install_path_max", "C:\\Users\\O'Neil\\Max MIDI Effect" } }));

    {
        // A reader needs no initialize: the constructor opens the file and getSetting finds the
        // rows already there.
        DatabaseQuibor reader (dbFile.getFullPathName());
        ASSERT_TRUE (reader.isOpen());
        EXPECT_EQ (DatabaseQuibor::getSetting ("install_path_max", reader), "C:\\Users\\O'Neil\\Max MIDI Effect");
    }
}

TEST_F (Settings, ARolledBackTransactionLeavesNoWrite)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.initialize());
    ASSERT_TRUE (db.beginTransaction());
    // setSetting does not commit on its own while the caller has a transaction open, so its write
    // goes with the rollback.
    EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_plugin", "x", db));
    ASSERT_TRUE (db.rollbackTransaction());

    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from Settings where Name = 'install_path_plugin';"), "0");
}

//==============================================================================
TEST_F (Backups, TheNumberFileLivesInTheDataFolder)
{
    EXPECT_EQ (DatabaseQuibor::lastBackupNumberFile(), numberFile());
    // A missing file, an empty one and, at the end of the test, a folder of that name all read as
    // "0".
    EXPECT_EQ (DatabaseQuibor::readLastBackupNumber(), "0");

    writeFile (numberFile(), "");
    EXPECT_EQ (DatabaseQuibor::readLastBackupNumber(), "0");

    writeFile (numberFile(), "7");
    EXPECT_EQ (DatabaseQuibor::readLastBackupNumber(), "7");

    // Only the start of a file that is no number file is read.
    writeFile (numberFile(), juce::String::repeatedString ("12345678", 100000));
    // The file holds 800,000 characters and 8 × 8 = 64 of them are returned, so a huge file in
    // this place costs no more than a small one.
    EXPECT_EQ (DatabaseQuibor::readLastBackupNumber(), juce::String::repeatedString ("12345678", 8));

    ASSERT_TRUE (numberFile().deleteFile());
    ASSERT_TRUE (numberFile().createDirectory().wasOk());
    EXPECT_EQ (DatabaseQuibor::readLastBackupNumber(), "0");
}

TEST_F (Backups, WithoutADataFolderThereIsNoNumberFile)
{
    Environment::dataDir = juce::File();

    // An empty data folder must give an empty File. A name joined to it would point to some place
    // outside the product's folders.
    EXPECT_EQ (DatabaseQuibor::lastBackupNumberFile(), juce::File());
    EXPECT_EQ (DatabaseQuibor::readLastBackupNumber(), "0");
}

TEST_F (Backups, TheFirstBackupIsNumberOne)
{
    // An empty "max_backups" reads as its fallback of 10.
    makeDatabase ("");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_TRUE (db.createBackup (backupDir));

    EXPECT_TRUE (db.isOpen());
    EXPECT_EQ (backupNames(), std::vector<std::string> { "Quibor_1.bak" });
    EXPECT_EQ (readBytes (numberFile()), "1");
    // Schema and rows are compared rather than bytes, so page layout and header counters do not
    // matter.
    EXPECT_EQ (sqlitecheck::content (backup (1)), sqlitecheck::content (dbFile));
    EXPECT_TRUE (sqlitecheck::integrityOk (backup (1)));
    EXPECT_EQ (sqlitecheck::scalar (backup (1), "select Value from Settings where Name = 'release_info';"), "1.3.0");

    // The reopened connection works.
    EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_max", "after", db));
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'install_path_max';"), "after");
    EXPECT_FALSE (logFile.exists());
}

TEST_F (Backups, AFreshDatabaseWithOnlyTheHealthCheckIsBackedUp)
{
    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.createdNew);

    // There is no Settings table yet, so the maximum can only come from the fallback.
    EXPECT_TRUE (db.createBackup (backupDir));
    EXPECT_EQ (sqlitecheck::content (backup (1)), sqlitecheck::content (dbFile));
    EXPECT_EQ (sqlitecheck::tables (backup (1)), std::vector<std::string> { "_health_check" });
    EXPECT_EQ (readBytes (numberFile()), "1");
}

// The next number is the last one plus 1, or 1 when the last has reached or passed the maximum.
// With a maximum of 10, a last number of 9 gives 10, while 10 and 12 both give 1.
TEST_F (Backups, NumbersCountUpAndWrapAtTheMaximum)
{
    struct Case
    {
        const char* maxBackups; // nullptr: no row
        const char* last; // nullptr: no number file
        int expected;
    };

    // Numbers are read from the start of the text: " 4xyz" counts as 4 and gives 5, and "3\r\n"
    // under "3 " has reached the maximum and gives 1. At 2147483647 adding 1 would overflow an
    // int, so that case must start again at 1 too. With "-1" the default of 10 holds, so 4 is
    // followed by 5.
    const Case cases[] = {
        { "", nullptr, 1 },
        { nullptr, nullptr, 1 },
        { "10", "0", 1 },
        { "10", "3", 4 },
        { "10", "9", 10 },
        { "10", "10", 1 },
        { "10", "12", 1 }, // past the maximum, as after it was lowered
        { "10", "11", 1 },
        // At the end of the number range under a maximum beyond it.
        { "99999999999", "2147483647", 1 },
        { "5", "5", 1 },
        { "1", "1", 1 },
        { "3 ", "3\r\n", 1 },
        { "10", " 4xyz", 5 },
        { "", "10", 1 }, // empty max_backups reads as 10
        // No positive count: the default of 10 holds, never "unlimited".
        { "abc", nullptr, 1 },
        { "abc", "1", 2 },
        { "abc", "10", 1 },
        { "0", "0", 1 },
        { "0", "10", 1 },
        { "-1", "10", 1 },
        { "-1", "4", 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.maxBackups == nullptr ? "<no row>" : c.maxBackups).toStdString() + " / "
                      + (c.last == nullptr ? "<no file>" : c.last));

        // Each case needs an empty folder, since a leftover backup would decide the number when
        // there is no number file. The folder is made again here because createBackup does not
        // create it.
        ASSERT_TRUE (backupDir.deleteRecursively());
        ASSERT_TRUE (backupDir.createDirectory().wasOk());
        ASSERT_TRUE (numberFile().deleteFile());
        ASSERT_TRUE (dbFile.deleteFile());

        // Must follow the deletion of the old database, or a row left from the previous case would
        // remain.
        makeDatabase (c.maxBackups);

        if (c.last != nullptr)
            writeFile (numberFile(), c.last);

        // Opened after the number file is in place, with the helper's own connection already
        // closed.
        DatabaseQuibor db (dbFile.getFullPathName());
        EXPECT_TRUE (db.createBackup (backupDir));

        EXPECT_EQ (backupNames(), std::vector<std::string> { "Quibor_" + std::to_string (c.expected) + ".bak" });
        EXPECT_EQ (readBytes (numberFile()), std::to_string (c.expected));
    }
}

TEST_F (Backups, AMaximumThatIsNoPositiveCountRotatesAtTheDefault)
{
    makeDatabase ("many");

    // Twelve runs under the default of 10 use the numbers 1 to 10 and then 1 and 2 again. That
    // leaves ten files and "2" as the last number.
    for (int i = 1; i <= 12; ++i)
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        EXPECT_TRUE (db.createBackup (backupDir));
    }

    EXPECT_EQ (backupNames().size(), 10u);
    EXPECT_EQ (readBytes (numberFile()), "2");
}

TEST_F (Backups, LoweringTheMaximumBelowTheLastNumberWrapsAndKeepsTheBackupsBounded)
{
    makeDatabase ("10");

    for (int i = 1; i <= 7; ++i)
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (db.createBackup (backupDir));
    }

    {
        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (DatabaseQuibor::setSetting ("max_backups", "3", db));
    }

    // The last number is 7 and the maximum now 3, so the first run wraps to 1 and the following
    // ones stay within 1 to 3.
    for (const auto* expected : { "1", "2", "3", "1", "2", "3", "1" })
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        EXPECT_TRUE (db.createBackup (backupDir));
        EXPECT_EQ (readBytes (numberFile()), expected);
    }

    // Lowering the maximum deletes nothing: numbers 4 to 7 remain beside the three that are still
    // in rotation.
    EXPECT_EQ (backupNames().size(), 7u);
}

TEST_F (Backups, TheRotationOverwritesTheOldestFile)
{
    makeDatabase ("3");
    std::string contentOfFirst;

    // Each run stores its own number before the backup, so the value in a copy tells which run
    // made it. Run 4 wraps to number 1 and replaces the copy of run 1, which is why backup 1 holds
    // "4" below.
    for (int i = 1; i <= 4; ++i)
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (DatabaseQuibor::setSetting ("install_path_max", juce::String (i), db));
        EXPECT_TRUE (db.createBackup (backupDir));
    }

    EXPECT_EQ (backupNames(), (std::vector<std::string> { "Quibor_1.bak", "Quibor_2.bak", "Quibor_3.bak" }));
    EXPECT_EQ (readBytes (numberFile()), "1");
    EXPECT_EQ (sqlitecheck::scalar (backup (1), "select Value from Settings where Name = 'install_path_max';"), "4");
    EXPECT_EQ (sqlitecheck::scalar (backup (2), "select Value from Settings where Name = 'install_path_max';"), "2");
    EXPECT_EQ (sqlitecheck::scalar (backup (3), "select Value from Settings where Name = 'install_path_max';"), "3");
}

TEST_F (Backups, ANumberFileWithoutAUsableNumberStartsAgainAtOne)
{
    // A negative number, the largest int and a text beyond the int range. The number file exists
    // in each round, so the result comes from its content and not from the backups found.
    for (const auto* last : { "-4", "2147483647", "99999999999999999999" })
    {
        SCOPED_TRACE (last);
        ASSERT_TRUE (backupDir.deleteRecursively());
        ASSERT_TRUE (backupDir.createDirectory().wasOk());
        ASSERT_TRUE (dbFile.deleteFile());
        makeDatabase ("10");
        writeFile (numberFile(), last);

        DatabaseQuibor db (dbFile.getFullPathName());
        EXPECT_TRUE (db.createBackup (backupDir));
        EXPECT_EQ (backupNames(), std::vector<std::string> { "Quibor_1.bak" });
        EXPECT_EQ (readBytes (numberFile()), "1");
    }
}

// When the number is lost, the file times decide. Backup 2 is made the newest, so the next is 3;
// going by the highest number would have wrapped from 3 to 1.
TEST_F (Backups, WithoutANumberFileTheRotationGoesOnFromTheNewestBackup)
{
    makeDatabase ("3");

    for (int i = 1; i <= 3; ++i)
    {
        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (db.createBackup (backupDir));
    }

    const auto now = juce::Time::getCurrentTime();
    ASSERT_TRUE (backup (1).setLastModificationTime (now - juce::RelativeTime::hours (3)));
    ASSERT_TRUE (backup (2).setLastModificationTime (now - juce::RelativeTime::hours (1)));
    ASSERT_TRUE (backup (3).setLastModificationTime (now - juce::RelativeTime::hours (2)));
    // Deleted only after the times are set, so that the next createBackup has nothing but the
    // files to go by.
    ASSERT_TRUE (numberFile().deleteFile());

    {
        DatabaseQuibor db (dbFile.getFullPathName());
        EXPECT_TRUE (db.createBackup (backupDir));
        EXPECT_EQ (readBytes (numberFile()), "3");
    }

    // A folder in its place, with something in it, is neither read nor replaced, and the rotation still goes on.
    ASSERT_TRUE (numberFile().deleteFile());
    writeFile (numberFile().getChildFile ("kept.txt"), "kept");
    // Backup 3 was written a moment ago and is the newest. As 3 is the maximum, the next run must
    // wrap to 1 and replace this file, which the later time shows.
    const auto oldest = backup (1).getLastModificationTime();

    DatabaseQuibor db (dbFile.getFullPathName());
    // Failing to record the number does not fail the backup: the copy exists, so the call returns
    // true and only logs the problem.
    EXPECT_TRUE (db.createBackup (backupDir));
    EXPECT_GT (backup (1).getLastModificationTime(), oldest);
    EXPECT_TRUE (numberFile().isDirectory());
    EXPECT_EQ (logLines(), (std::vector<std::string> { "could not record the backup number (DatabaseQuibor.createBackup)",
                                                       numberFile().getFullPathName().toStdString() + " (DatabaseQuibor.createBackup)" }));
}

// File systems that keep whole seconds give backups of one second the same time.
TEST_F (Backups, OfBackupsFromTheSameSecondTheHighestNumberIsTheNewest)
{
    // The maximum must be above 6, or the number expected at the end would wrap.
    makeDatabase ("9");

    // The highest number is made neither first nor last: neither the order of
    // making nor the folder's listing can pass for the rule.
    for (const auto number : { 1, 2, 5, 3, 4 })
    {
        // Writing the number before the wanted one steers createBackup to that number, so the
        // files are made in the order 1, 2, 5, 3, 4.
        writeFile (numberFile(), juce::String (number - 1));
        DatabaseQuibor db (dbFile.getFullPathName());
        ASSERT_TRUE (db.createBackup (backupDir));
    }

    // Integer division cuts the milliseconds off and the multiplication restores the scale: 1999
    // becomes 1000. All five files then carry an identical time even where the file system stores
    // finer ones.
    const auto sameSecond = juce::Time ((juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)).toMilliseconds() / 1000 * 1000);

    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE (backup (i).setLastModificationTime (sameSecond));

    ASSERT_TRUE (numberFile().deleteFile());

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_TRUE (db.createBackup (backupDir));
    // The tie goes to the highest number, 5, so the next is 6. Taking the file made last, number
    // 4, would give 5.
    EXPECT_EQ (readBytes (numberFile()), "6");
}

TEST_F (Backups, AMissingBackupFolderFailsReopensAndLeavesTheNumber)
{
    makeDatabase ("10");
    writeFile (numberFile(), "4");
    ASSERT_TRUE (backupDir.deleteRecursively());

    DatabaseQuibor db (dbFile.getFullPathName());
    // The target would be number 5. createBackup does not make the missing folder, and since the
    // number is recorded only for a finished copy, the file still says 4.
    EXPECT_FALSE (db.createBackup (backupDir));

    // The caller goes on using the same object after a failed backup, so the connection must be
    // open again, as the write below confirms.
    EXPECT_TRUE (db.isOpen());
    EXPECT_FALSE (backupDir.exists());
    EXPECT_EQ (readBytes (numberFile()), "4");
    EXPECT_EQ (logLines(), (std::vector<std::string> { "unable to open database file (SQLite code 14) (DatabaseQuibor.createBackup)",
                                                       backup (5).getFullPathName().toStdString() + " (DatabaseQuibor.createBackup)" }));

    EXPECT_TRUE (DatabaseQuibor::setSetting ("install_path_max", "after", db));
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'install_path_max';"), "after");

    // The failed attempt did not use up the number.
    ASSERT_TRUE (backupDir.createDirectory().wasOk());
    EXPECT_TRUE (db.createBackup (backupDir));
    EXPECT_EQ (backupNames(), std::vector<std::string> { "Quibor_5.bak" });
}

// The refusal is the sign that nothing was tried: a copy attempted at the
// root would leave another line, or none where the process may write there.
TEST_F (Backups, AnEmptyBackupFolderNeverWritesAtTheRoot)
{
    makeDatabase ("10");

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_FALSE (db.createBackup (juce::File()));
    EXPECT_TRUE (db.isOpen());
    // The detail line normally names the target file; here there is none, so it is empty before
    // the source.
    EXPECT_EQ (logLines(),
               (std::vector<std::string> { "no backup folder (DatabaseQuibor.createBackup)", " (DatabaseQuibor.createBackup)" }));
    EXPECT_FALSE (numberFile().exists());
}

TEST_F (Backups, AFailedIntegrityCheckCopiesNothingAndLogsBothEntries)
{
    makeDatabase ("10");
    // Done while no wrapper object has the file open; the constructor below does not put the
    // marker right.
    ASSERT_EQ (sqlitecheck::exec (dbFile, "update _health_check set _code = 'tampered';"), "");
    const auto before = readBytes (dbFile);

    DatabaseQuibor db (dbFile.getFullPathName());
    EXPECT_FALSE (db.createBackup (backupDir));

    EXPECT_TRUE (db.isOpen());
    EXPECT_TRUE (backupNames().empty());
    EXPECT_FALSE (numberFile().exists());
    EXPECT_EQ (readBytes (dbFile), before);
    // The first two lines come from checkIntegrity, the message being empty because the select
    // itself succeeded. The third is added by createBackup.
    EXPECT_EQ (logLines(), (std::vector<std::string> { " (Database.checkIntegrity)",
                                                       "select _code from _health_check where _selector = 1; (Database.checkIntegrity)",
                                                       "checkIntegrity failed (DatabaseQuibor.createBackup)" }));
}

// The installer's connection keeps the pages it has checked while the file's
// change counter stays the same; a page spoilt on the disk behind its back
// then reaches the copy only, which SQLite reads back as damaged.
TEST_F (Backups, ACopyThatFailsItsCheckIsNeitherKeptNorCounted)
{
    makeDatabase ("10");
    const auto pageSize = std::stoll (sqlitecheck::scalar (dbFile, "pragma page_size;"));
    // SQLite makes this index itself for the primary key of Settings, so each name is stored
    // twice: in the table row and in the index.
    const auto indexPage =
        std::stoll (sqlitecheck::scalar (dbFile, "select rootpage from sqlite_master where name = 'sqlite_autoindex_Settings_1';"));
    // Pages count from 1, so page n starts at (n - 1) * page size: with 4096 bytes, page 5 covers
    // 16384 to 20479. The search starts there to find the copy in the index; the assertion below
    // fails if the hit lies beyond the page or there is none.
    const auto key = readBytes (dbFile).find ("max_backups", static_cast<size_t> ((indexPage - 1) * pageSize));
    ASSERT_LT (key, static_cast<size_t> (indexPage * pageSize));

    DatabaseQuibor db (dbFile.getFullPathName());
    // This backup succeeds and checks the file while it is still good, which leaves its pages with
    // the connection. The log is cleared, although empty runs write none, so that the lines
    // counted later belong to the second backup.
    ASSERT_TRUE (db.createBackup (backupDir));
    ASSERT_TRUE (logFile.deleteFile());

    {
        // The index's key no longer matches its row: a damage that SQLite's
        // check reports rather than one it stops at.
        std::fstream file (std::filesystem::u8path (dbFile.getFullPathName().toStdString()),
                           std::ios::in | std::ios::out | std::ios::binary);
        file.seekp (static_cast<std::streamoff> (key));
        // Turns "max_backups" into "Max_backups" in the index only. Writing past SQLite leaves the
        // change counter alone, so the open connection does not notice.
        file.put ('M');
        ASSERT_TRUE (file.flush().good());
    }

    EXPECT_FALSE (db.createBackup (backupDir));

    // The damaged copy, number 2, has been removed again, and the recorded number stays at 1, so
    // the next attempt would use 2 once more.
    EXPECT_EQ (backupNames(), std::vector<std::string> { "Quibor_1.bak" });
    EXPECT_TRUE (sqlitecheck::integrityOk (backup (1)));
    EXPECT_EQ (readBytes (numberFile()), "1");
    const auto lines = logLines();
    ASSERT_EQ (lines.size(), 2u) << testing::PrintToString (lines);
    // rfind with position 0 can only match at the start, so this tests for a prefix. What follows
    // it is SQLite's own report.
    EXPECT_EQ (lines[0].rfind ("the copy failed its integrity check: ", 0), 0u) << lines[0];
    EXPECT_EQ (lines[1], backup (2).getFullPathName().toStdString() + " (DatabaseQuibor.createBackup)");
}

TEST_F (Backups, AMissingHealthCheckTableFailsTheBackup)
{
    makeDatabase ("10");

    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.execute ("drop table _health_check;"));
    EXPECT_FALSE (db.createBackup (backupDir));

    EXPECT_TRUE (backupNames().empty());
    // A missing table gives one line from checkIntegrity, without a statement as detail, followed
    // by the line from createBackup.
    EXPECT_EQ (logLines(), (std::vector<std::string> { "Table _health_check doesn't exists! (Database.checkIntegrity)",
                                                       "checkIntegrity failed (DatabaseQuibor.createBackup)" }));
}

TEST_F (Backups, ADatabaseWhoseOpenFailedIsNotBackedUpAndStaysClosed)
{
    const auto folder = scratch.getChildFile ("folder.db");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    DatabaseQuibor db (folder.getFullPathName());
    EXPECT_FALSE (db.createBackup (backupDir));
    // There was no working connection before the call, so none may appear after it.
    EXPECT_FALSE (db.isOpen());
    EXPECT_TRUE (backupNames().empty());
    // Only the last line is compared, because the failed open and the failed check have logged
    // theirs before it.
    EXPECT_EQ (logLines().back(), "checkIntegrity failed (DatabaseQuibor.createBackup)");
}

TEST_F (Backups, ABackupInsideAnOpenTransactionIsRefusedAndLosesNothing)
{
    makeDatabase ("10");

    DatabaseQuibor db (dbFile.getFullPathName());
    ASSERT_TRUE (db.beginTransaction());
    ASSERT_TRUE (DatabaseQuibor::setSetting ("install_path_max", "pending", db));

    // Closing the connection here would roll the pending write back behind the caller's back.
    EXPECT_FALSE (db.createBackup (backupDir));
    EXPECT_TRUE (db.isOpen());
    EXPECT_TRUE (db.inTransaction);
    EXPECT_TRUE (backupNames().empty());
    EXPECT_FALSE (numberFile().exists());
    // The single line shows that the refusal comes before the integrity check and before any file
    // is touched.
    EXPECT_EQ (logLines(), std::vector<std::string> { "transaction still open (DatabaseQuibor.createBackup)" });

    // The transaction is still the caller's own, and its pending write can be committed as if no
    // backup had been asked for.
    EXPECT_TRUE (db.commitTransaction());
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select Value from Settings where Name = 'install_path_max';"), "pending");
}

TEST_F (Backups, ABackupOfTheBackupFileItselfCountsAsDone)
{
    // The database file is itself the target: the copy counts as done.
    const auto asBackup = backup (1);
    {
        DatabaseQuibor create (asBackup.getFullPathName());
        ASSERT_TRUE (create.initialize());
    }
    const auto before = readBytes (asBackup);
    // The number 0 makes 1 the next target, and that is the very file the database is opened from.
    writeFile (numberFile(), "0");

    DatabaseQuibor db (asBackup.getFullPathName());
    EXPECT_TRUE (db.createBackup (backupDir));
    // The file must not be emptied or rewritten by a copy onto itself, yet the number moves on to
    // 1 as after an ordinary backup.
    EXPECT_EQ (readBytes (asBackup), before);
    EXPECT_EQ (readBytes (numberFile()), "1");
}
