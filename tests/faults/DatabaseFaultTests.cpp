#include "FaultFixture.h"
#include "database/DatabaseTestSupport.h"

#include <sqlite3.h>

#include <functional>
#include <ostream>
#include <utility>
#include <memory>

namespace
{
    /** What a second run must leave of a settings database found in a given state. */
    enum class Outcome
    {
        untouched,   // failed its check: byte for byte as found, no backup taken
        completed,   // backed up, and both install paths recorded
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
    };

    void PrintTo (const DatabaseCase& c, std::ostream* out) { *out << c.name; }

    void writeBytes (const juce::File& file, const std::string& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    /** Another connection that has written but not yet committed. */
    Holder writeTransactionOn (const juce::File& database)
    {
        sqlite3* other = nullptr;
        EXPECT_EQ (sqlite3_open (database.getFullPathName().toRawUTF8(), &other), SQLITE_OK);
        EXPECT_EQ (sqlite3_exec (other, "begin immediate; insert into Settings (Name, Value) values ('other', 'writer');",
                                 nullptr, nullptr, nullptr), SQLITE_OK);

        return Holder (other, [] (void* connection)
        {
            sqlite3_exec (static_cast<sqlite3*> (connection), "commit;", nullptr, nullptr, nullptr);
            sqlite3_close (static_cast<sqlite3*> (connection));
        });
    }

    const std::string healthCheckQuery = "select _code from _health_check where _selector = 1; (Database.checkIntegrity)";
    const std::string checkFailed = "checkIntegrity failed (DatabaseQuibor.createBackup)";
    const std::string createHealthCheck = "create table if not exists _health_check (_selector integer primary key, _code CHARACTER(90) not null); (Database.initialize)";
    const std::string noHealthCheck = "Table _health_check doesn't exists! (Database.checkIntegrity)";

    const DatabaseCase databaseCases[] = {
        { "GarbageBytes",
          [] (const juce::File& db) { writeBytes (db, std::string (4096, '\x5a')); return Holder(); },
          Outcome::untouched,
          { "file is not a database (Database.initialize)", createHealthCheck, noHealthCheck, checkFailed } },
        { "TruncatedFile",
          [] (const juce::File& db) { writeBytes (db, Sandbox::readBytes (db).substr (0, 3000)); return Holder(); },
          Outcome::untouched,
          { "database disk image is malformed (Database.initialize)", createHealthCheck, noHealthCheck, checkFailed } },
        { "ZeroLengthFile",
          [] (const juce::File& db) { writeBytes (db, {}); return Holder(); },
          Outcome::completed, {} },
        { "FolderInItsPlace",
          [] (const juce::File& db) { db.deleteFile(); db.createDirectory(); return Holder(); },
          Outcome::untouched,
          { noHealthCheck, checkFailed } },
        { "ChangedHealthCheckRow",
          [] (const juce::File& db) { sqlitecheck::exec (db, "update _health_check set _code = 'changed';"); return Holder(); },
          Outcome::untouched,
          { " (Database.checkIntegrity)", healthCheckQuery, checkFailed } },
        { "MissingHealthCheckRow",
          [] (const juce::File& db) { sqlitecheck::exec (db, "delete from _health_check;"); return Holder(); },
          Outcome::untouched,
          { " (Database.checkIntegrity)", healthCheckQuery, checkFailed } },
        { "NoHealthCheckTable",
          [] (const juce::File& db) { sqlitecheck::exec (db, "drop table _health_check;"); return Holder(); },
          Outcome::completed, {} },
        { "ReadOnlyFile",
          [] (const juce::File& db) { db.setReadOnly (true); return Holder (nullptr, [db] (void*) { db.setReadOnly (false); }); },
          Outcome::allOrNothing, {} },
        { "HeldInAWriteTransaction",
          [] (const juce::File& db) { return writeTransactionOn (db); },
          Outcome::allOrNothing, {}, "select count(*) from Settings where Name = 'other' and Value = 'writer';" },
    };

    class DamagedDatabase : public FaultRun,
                            public testing::WithParamInterface<DatabaseCase>
    {
    };
}

TEST_P (DamagedDatabase, TheRunSucceedsAndTheDatabaseIsKeptOrCompleted)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());
    const auto firstPaths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));

    Holder holder = c.spoil (database());
    const auto found = readBytes (database());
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

        case Outcome::allOrNothing:
            EXPECT_TRUE (sqlitecheck::integrityOk (database()));
        {
            const auto paths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
            EXPECT_TRUE (paths == firstPaths || paths == std::make_pair (settings.vst3Path.toStdString(), settings.maxPath.toStdString()))
                << paths.first << " / " << paths.second;
            break;
        }
    }

    if (c.othersRowKept != nullptr)
    {
        EXPECT_EQ (sqlitecheck::scalar (database(), c.othersRowKept), "1");
    }

    EXPECT_EQ (logLinesOf (logFile()), c.log);
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, DamagedDatabase, testing::ValuesIn (databaseCases),
                          [] (const auto& info) { return std::string (info.param.name); });
