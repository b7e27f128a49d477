// The database wrapper.

#include "DatabaseTestSupport.h"

#include "database/Database.h"
#include "support/Link.h"

#include <sqlite3.h>

#include <set>
#include <stdexcept>

using sqlitecheck::Rows;

namespace
{
    // As every database of the product already holds it: another text in the
    // constant would fail their checks.
    const std::string marker = "+PM|6^@!H}DSz~hfLp:QEc)w-<419KUveq#YA_,ty=l/ORIm$sZk2&.53a{iC Nrj?XxJ0Bb;n*W[8VougF7d(]TG>";
    // The wrapper logs a failed check as two lines, message then statement. This is the statement
    // expected in the second line when reading the marker fails, so it must match the wrapper's
    // text exactly.
    const std::string selectCode = "select _code from _health_check where _selector = 1;";

    using DatabaseWrapper = DatabaseSandbox;
}

// The counts add up to the whole: 26 + 26 + 10 + 1 + 27 = 90. As no character repeats, each ASCII
// letter and digit occurs exactly once. The quote is excluded because the marker is placed between
// single quotes in SQL text as it stands, and one inside it would end the literal early.
TEST (HealthCheckMarker, NinetyPrintableCharactersOfTheNamedClassesWithoutAQuote)
{
    ASSERT_EQ (marker.size(), 90u);
    // Only the length of the wrapper's constant is compared here. Its text is compared in the next
    // test, which reads back the row the wrapper wrote.
    EXPECT_EQ (juce::String (databaseHealthCheckCode).length(), 90);

    int lower = 0, upper = 0, digits = 0, spaces = 0, punctuation = 0;
    std::set<char> seen;

    for (const auto c : marker)
    {
        // insert reports false in second when the character was already in the set.
        EXPECT_TRUE (seen.insert (c).second) << "repeated " << c;
        EXPECT_NE (c, '\'');

        if (c >= 'a' && c <= 'z')
            ++lower;
        else if (c >= 'A' && c <= 'Z')
            ++upper;
        else if (c >= '0' && c <= '9')
            ++digits;
        else if (c == ' ')
            ++spaces;
        else if (c > ' ' && c < 127)
            ++punctuation;
        else
            ADD_FAILURE() << "not printable ASCII: " << static_cast<int> (c);
    }

    EXPECT_EQ (lower, 26);
    EXPECT_EQ (upper, 26);
    EXPECT_EQ (digits, 10);
    EXPECT_EQ (spaces, 1);
    EXPECT_EQ (punctuation, 27);
}

TEST_F (DatabaseWrapper, ANewFileGetsTheHealthCheckTableWithItsOneRow)
{
    // createdNew below is only meaningful if no file was there before the constructor ran.
    ASSERT_FALSE (dbFile.exists());

    {
        Database db (dbFile.getFullPathName());

        EXPECT_TRUE (db.isOpen());
        EXPECT_TRUE (db.createdNew);
        EXPECT_TRUE (db.initialized);
        EXPECT_TRUE (db.constructed);
        EXPECT_FALSE (db.inTransaction);
        EXPECT_EQ (db.path, dbFile.getFullPathName());
        EXPECT_EQ (db.healthCheckTable, "_health_check");
        EXPECT_TRUE (db.checkIntegrity());
    }

    // Checked with SQLite itself, after our connection is closed.
    EXPECT_EQ (sqlitecheck::tables (dbFile), std::vector<std::string> { "_health_check" });
    // SQLite stores the statement from the table name on as it was typed, behind a normalised
    // "CREATE TABLE ". The "if not exists" is dropped, while the lower-case "integer primary key"
    // and the spacing stay, so a change of case or spacing in the wrapper's statement would show
    // here.
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select sql from sqlite_master where name = '_health_check';"),
               "CREATE TABLE _health_check (_selector integer primary key, _code CHARACTER(90) not null)");
    EXPECT_EQ (sqlitecheck::query (dbFile, "select _selector, _code from _health_check;"), (Rows { { "1", marker } }));
    EXPECT_TRUE (sqlitecheck::integrityOk (dbFile));
    // The log file comes into being with the first entry, so its absence shows that nothing was
    // logged.
    EXPECT_FALSE (logFile.exists());
}

TEST_F (DatabaseWrapper, AHealthCheckRowWrittenByTheProductPassesTheCheck)
{
    // exec creates the file, so the wrapper meets a table and a row that it did not write itself.
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table _health_check (_selector integer primary key, _code CHARACTER(90) not null);"
                                          "insert into _health_check values (1, '"
                                              + marker + "');"),
               "");

    Database db (dbFile.getFullPathName());

    EXPECT_TRUE (db.initialized);
    EXPECT_TRUE (db.checkIntegrity());
    EXPECT_FALSE (logFile.exists());
}

TEST_F (DatabaseWrapper, ASecondObjectOnTheSameFileChangesNothing)
{
    {
        Database first (dbFile.getFullPathName());
    }
    // Taken after the first object has closed. Comparing bytes is stricter than comparing rows: a
    // rewrite of the same row would alter SQLite's change counter in the file header.
    const auto before = readBytes (dbFile);

    Database second (dbFile.getFullPathName());

    EXPECT_TRUE (second.isOpen());
    EXPECT_FALSE (second.createdNew);
    EXPECT_TRUE (second.initialized);
    EXPECT_EQ (readBytes (dbFile), before);
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from _health_check;"), "1");
}

TEST_F (DatabaseWrapper, AnExistingFileThatIsNotOursGetsTheHealthCheckTable)
{
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table Other (x int); insert into Other values (7);"), "");

    Database db (dbFile.getFullPathName());

    EXPECT_FALSE (db.createdNew);
    EXPECT_TRUE (db.initialized);
    // SQLite sorts names by byte value here, and 'O' (0x4F) comes before '_' (0x5F).
    EXPECT_EQ (sqlitecheck::tables (dbFile), (std::vector<std::string> { "Other", "_health_check" }));
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select x from Other;"), "7");
}

TEST_F (DatabaseWrapper, AFailedOpenIsLoggedAndLeavesAnObjectThatFailsEveryStatement)
{
    // SQLite cannot open a directory as a database, so the constructor fails although the path
    // exists.
    const auto folder = scratch.getChildFile ("a folder");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    Database db (folder.getFullPathName());

    EXPECT_FALSE (db.isOpen());
    EXPECT_FALSE (db.createdNew);
    EXPECT_FALSE (db.initialized);
    EXPECT_TRUE (db.constructed);
    const auto lines = logLines();
    ASSERT_EQ (lines.size(), 2u);
    // The wildcard leaves the SQLite code open; the message around it and the path in the second
    // line are fixed.
    EXPECT_TRUE (juce::String (lines[0]).matchesWildcard ("unable to open database file (SQLite code *) (Database.openConnection)", false))
        << lines[0];
    EXPECT_EQ (lines[1], folder.getFullPathName().toStdString() + " (Database.openConnection)");
    // Starts the log afresh. The single line expected further down then also shows that execute,
    // tableExists and count fail without logging.
    ASSERT_TRUE (logFile.deleteFile());

    EXPECT_FALSE (db.execute ("select 1;"));
    EXPECT_EQ (db.lastQuery, "select 1;");
    EXPECT_FALSE (db.tableExists ("_health_check"));
    // A failed count is -1, which keeps it apart from the 0 of an empty table.
    EXPECT_EQ (db.count ("Settings", {}, "Name"), -1);

    EXPECT_FALSE (db.checkIntegrity());
    // On a closed connection tableExists answers false, so the check stops at its first step and
    // reports the table as missing.
    EXPECT_EQ (logLines(), std::vector<std::string> { "Table _health_check doesn't exists! (Database.checkIntegrity)" });

    EXPECT_FALSE (db.beginTransaction());
    EXPECT_FALSE (db.inTransaction);
    // The failed begin must leave inTransaction false; otherwise a later commit would be sent for
    // a transaction that never started.
    EXPECT_EQ (logLines().back(), db.lastError.toStdString() + " (Database.beginTransaction)");
    EXPECT_TRUE (folder.isDirectory());
}

// SQLite writes its file in place: through a second name, another account's
// file of the same content would be changed by the administrator.
TEST_F (DatabaseWrapper, AFileWithASecondNameIsNotOpened)
{
    const auto elsewhere = scratch.getChildFile ("elsewhere.db");
    const auto file = scratch.getChildFile ("quibor.db");
    {
        Database original (elsewhere.getFullPathName());
    }
    const auto before = readBytes (elsewhere);
    // The file was opened without trouble under its one name just before, so the second link is
    // the only thing that changes between the two constructors.
    ASSERT_TRUE (makeHardLink (elsewhere, file));

    Database db (file.getFullPathName());

    EXPECT_FALSE (db.isOpen());
    EXPECT_EQ (readBytes (elsewhere), before);
}

TEST_F (DatabaseWrapper, AMissingHealthCheckTableFailsTheCheckWithItsExactMessage)
{
    Database db (dbFile.getFullPathName());
    // The table is dropped after a successful initialization, so the check has to look at the
    // present schema and cannot rely on the initialized flag.
    ASSERT_TRUE (db.execute ("drop table _health_check;"));

    EXPECT_FALSE (db.checkIntegrity());
    EXPECT_EQ (logLines(), std::vector<std::string> { "Table _health_check doesn't exists! (Database.checkIntegrity)" });
}

TEST_F (DatabaseWrapper, AnotherMarkerTextFailsTheCheckWithAnEmptyMessageAndTheSelectAsDetail)
{
    // The cases cover other text, a difference in case only, a 89-character prefix, empty text, no
    // row, and a row under another selector. The last two make the select return nothing, which is
    // no SQL error either.
    const char* const damages[] = {
        "update _health_check set _code = 'something else';",
        "update _health_check set _code = lower(_code);",
        "update _health_check set _code = substr(_code, 1, 89);",
        "update _health_check set _code = '';",
        "delete from _health_check;",
        "update _health_check set _selector = 2;",
    };

    for (const auto* damage : damages)
    {
        SCOPED_TRACE (damage);
        // JUCE's deleteFile also succeeds when there is no file, so the first round passes these
        // lines too.
        ASSERT_TRUE (logFile.deleteFile());
        ASSERT_TRUE (dbFile.deleteFile());
        {
            Database create (dbFile.getFullPathName());
        }
        ASSERT_EQ (sqlitecheck::exec (dbFile, damage), "");

        // Opening the damaged file again must not repair it: the table exists, so the constructor
        // leaves its contents as they are and the check still fails.
        Database db (dbFile.getFullPathName());
        EXPECT_FALSE (db.checkIntegrity());
        // The select itself succeeds, so there is no SQLite error to report and the first line
        // holds only the source.
        EXPECT_EQ (logLines(), (std::vector<std::string> { " (Database.checkIntegrity)", selectCode + " (Database.checkIntegrity)" }));
    }
}

TEST_F (DatabaseWrapper, AFailingSelectOfTheMarkerLogsItsErrorText)
{
    // A view of that name hides the table from sqlite_master's type 'table'
    // only when the table is gone: replace the table by one without _code.
    Database db (dbFile.getFullPathName());
    // The new table passes the existence test, so the failure comes from the select and, unlike a
    // wrong marker, brings a SQLite message with it.
    ASSERT_TRUE (db.execute ("drop table _health_check; create table _health_check (_selector integer primary key);"));

    EXPECT_FALSE (db.checkIntegrity());
    EXPECT_EQ (logLines(),
               (std::vector<std::string> { "no such column: _code (Database.checkIntegrity)", selectCode + " (Database.checkIntegrity)" }));
}

TEST_F (DatabaseWrapper, ACorruptFileFailsTheCheck)
{
    {
        Database create (dbFile.getFullPathName());
    }

    // Overwrite the second page (the health-check table's data) with garbage.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (dbFile.loadFileAsData (bytes));
    // Two pages of 4096 bytes are needed. Page 2 covers offsets 4096 to 8191, which is the range
    // of the loop below; page 1 with the file header and the schema stays intact, so the table is
    // still listed and only its data is unreadable.
    ASSERT_GE (bytes.getSize(), 8192u);
    for (size_t i = 4096; i < 8192; ++i)
        static_cast<char*> (bytes.getData())[i] = static_cast<char> (0x5a);
    ASSERT_TRUE (dbFile.replaceWithData (bytes.getData(), bytes.getSize()));

    Database db (dbFile.getFullPathName());
    EXPECT_FALSE (db.checkIntegrity());

    const auto lines = logLines();
    ASSERT_EQ (lines.size(), 2u);
    // The messages depend on where SQLite notices the damage, so just the source at the end of
    // each line is checked.
    EXPECT_NE (lines[0].find ("(Database.checkIntegrity)"), std::string::npos);
    EXPECT_NE (lines[1].find (" (Database.checkIntegrity)"), std::string::npos);
}

TEST_F (DatabaseWrapper, AnIndexThatDisagreesWithItsTableFailsTheCheckAfterTheMarker)
{
    {
        Database create (dbFile.getFullPathName());
    }

    // The health-check row still reads back; only SQLite's own check finds the fault.
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table T (a int, b int); insert into T values (1, 2); create index I on T (a);"
                                          "pragma writable_schema = on;"
                                          "update sqlite_master set sql = 'CREATE INDEX I ON T (b)' where name = 'I';"),
               "");

    // A connection opened now reads the altered definition from the file.
    Database db (dbFile.getFullPathName());
    EXPECT_FALSE (db.checkIntegrity());
    EXPECT_EQ (logLines(),
               (std::vector<std::string> { " (Database.checkIntegrity)", "pragma integrity_check; (Database.checkIntegrity)" }));
}

// "if not exists" skips the create only when a table or view has the name; an index of that name
// is an error. The failed create must end the transaction of the initialization, while the
// connection itself stays open.
TEST_F (DatabaseWrapper, AFailureCreatingTheHealthCheckTableLogsAndLeavesNothing)
{
    // An index of that name: no table of that name, but the create fails.
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create table T (x int); create index _health_check on T (x);"), "");

    Database db (dbFile.getFullPathName());

    EXPECT_TRUE (db.isOpen());
    EXPECT_FALSE (db.initialized);
    EXPECT_FALSE (db.inTransaction);
    EXPECT_EQ (
        logLines(),
        (std::vector<std::string> {
            "there is already an index named _health_check (Database.initialize)",
            "create table if not exists _health_check (_selector integer primary key, _code CHARACTER(90) not null); (Database.initialize)" }));
    EXPECT_EQ (sqlitecheck::tables (dbFile), std::vector<std::string> { "T" });
}

TEST_F (DatabaseWrapper, AFailureInsertingTheMarkerLogsAndRollsTheTableBack)
{
    // A view of that name: the create is skipped ("if not exists"), the insert fails.
    ASSERT_EQ (sqlitecheck::exec (dbFile, "create view _health_check as select 1 as _selector, 'x' as _code;"), "");

    Database db (dbFile.getFullPathName());

    EXPECT_FALSE (db.initialized);
    EXPECT_FALSE (db.inTransaction);
    // Here the second statement of the initialization is the one that fails, so the insert with
    // the marker is logged in place of the create.
    EXPECT_EQ (logLines(), (std::vector<std::string> { "cannot modify _health_check because it is a view (Database.initialize)",
                                                       "INSERT INTO _health_check (_selector, _code) VALUES (1, '" + marker
                                                           + "'); (Database.initialize)" }));
    // tables lists entries of type 'table' only, so the view made above does not appear.
    EXPECT_TRUE (sqlitecheck::tables (dbFile).empty());
}

TEST_F (DatabaseWrapper, TransactionsDoNotNestAndRunNothingWhenThereIsNothingToDo)
{
    Database db (dbFile.getFullPathName());
    int statements = 0;
    // SQLite calls the function as each statement starts to run, so the counter shows what really
    // reaches the connection, apart from what the wrapper's return values claim.
    sqlite3_trace_v2 (
        db.connection.get(), SQLITE_TRACE_STMT,
        [] (unsigned, void* counter, void*, void*)
        {
            ++*static_cast<int*> (counter);
            return 0;
        },
        &statements);

    // With no transaction open both calls succeed without sending anything; SQLite itself would
    // answer a bare commit or rollback with an error.
    EXPECT_TRUE (db.commitTransaction());
    EXPECT_TRUE (db.rollbackTransaction());
    EXPECT_EQ (statements, 0);

    EXPECT_TRUE (db.beginTransaction());
    EXPECT_TRUE (db.inTransaction);
    EXPECT_EQ (statements, 1);
    // A second begin succeeds but sends nothing, so the count stays at 1. There is no nesting
    // depth: the one commit below ends the transaction for both begins.
    EXPECT_TRUE (db.beginTransaction());
    EXPECT_EQ (statements, 1);

    ASSERT_TRUE (db.execute ("create table T (x int); insert into T values (1);"));
    EXPECT_TRUE (db.commitTransaction());
    EXPECT_FALSE (db.inTransaction);
    EXPECT_TRUE (db.commitTransaction());

    EXPECT_TRUE (db.beginTransaction());
    ASSERT_TRUE (db.execute ("insert into T values (2);"));
    EXPECT_TRUE (db.rollbackTransaction());
    EXPECT_FALSE (db.inTransaction);

    // Row 1 was committed and row 2 rolled back. The query uses a connection of its own, so it
    // sees committed data only.
    EXPECT_EQ (sqlitecheck::query (dbFile, "select x from T;"), (Rows { { "1" } }));
    EXPECT_FALSE (logFile.exists());
}

TEST_F (DatabaseWrapper, AFailedCommitLogsAndKeepsTheTransactionOpen)
{
    Database db (dbFile.getFullPathName());
    ASSERT_TRUE (db.execute ("create table P (id int primary key);"
                             "create table C (p int references P (id) deferrable initially deferred);"
                             "pragma foreign_keys = on;"));

    ASSERT_TRUE (db.beginTransaction());
    // P is empty, so 5 has no parent row; the insert still succeeds.
    ASSERT_TRUE (db.execute ("insert into C values (5);"));

    EXPECT_FALSE (db.commitTransaction());
    // SQLite keeps the transaction open after this kind of failed commit. The flag must stay true,
    // or the rollback below would send nothing and the transaction would remain open.
    EXPECT_TRUE (db.inTransaction);
    EXPECT_EQ (logLines(), std::vector<std::string> { "FOREIGN KEY constraint failed (Database.commitTransaction)" });

    EXPECT_TRUE (db.rollbackTransaction());
    EXPECT_FALSE (db.inTransaction);
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from C;"), "0");
}

TEST_F (DatabaseWrapper, ARollbackAfterSqliteEndedTheTransactionItselfClearsTheFlag)
{
    Database db (dbFile.getFullPathName());
    ASSERT_TRUE (db.execute ("create table T (x int);"));

    ASSERT_TRUE (db.beginTransaction());
    ASSERT_TRUE (db.execute ("insert into T values (1); rollback;")); // as SQLite does after some errors

    // The call reports the failure but clears the flag all the same. If it stayed true, the next
    // beginTransaction would take the transaction as open and send nothing, and each later write
    // would be committed on its own.
    EXPECT_FALSE (db.rollbackTransaction());
    EXPECT_FALSE (db.inTransaction);
    EXPECT_EQ (db.lastError, "cannot rollback - no transaction is active");
    EXPECT_EQ (db.lastQuery, "rollback transaction;");
    EXPECT_EQ (logLines(), std::vector<std::string> { "cannot rollback - no transaction is active (Database.rollbackTransaction)" });

    // The next transaction is a real one again: its rollback undoes its writes.
    ASSERT_TRUE (db.beginTransaction());
    ASSERT_TRUE (db.execute ("insert into T values (2);"));
    EXPECT_TRUE (db.rollbackTransaction());
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from T;"), "0");
}

TEST_F (DatabaseWrapper, ACommitAfterSqliteEndedTheTransactionItselfClearsTheFlag)
{
    Database db (dbFile.getFullPathName());
    ASSERT_TRUE (db.execute ("create table T (x int);"));

    ASSERT_TRUE (db.beginTransaction());
    ASSERT_TRUE (db.execute ("insert into T values (1); rollback;"));

    EXPECT_FALSE (db.commitTransaction());
    // The difference from the failed foreign key commit is that SQLite has no transaction left
    // here, so keeping the flag would block the next real begin.
    EXPECT_FALSE (db.inTransaction);
    EXPECT_EQ (db.lastError, "cannot commit - no transaction is active");
    EXPECT_EQ (logLines(), std::vector<std::string> { "cannot commit - no transaction is active (Database.commitTransaction)" });

    // Two writes in the next transaction land together, or not at all.
    ASSERT_TRUE (db.beginTransaction());
    ASSERT_TRUE (db.execute ("insert into T values (2);"));
    ASSERT_TRUE (db.execute ("insert into T values (3);"));
    // The separate connection cannot see uncommitted rows. A count of 1 or 2 here would mean that
    // the begin was not sent.
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select count(*) from T;"), "0");
    EXPECT_TRUE (db.commitTransaction());
    EXPECT_EQ (sqlitecheck::query (dbFile, "select x from T order by x;"), (Rows { { "2" }, { "3" } }));
}

TEST_F (DatabaseWrapper, AFailedStatementKeepsItsErrorUntilTheNextFailure)
{
    Database db (dbFile.getFullPathName());

    EXPECT_EQ (db.count ("Missing", {}, "x"), -1);
    EXPECT_EQ (db.lastError, "no such table: Missing");
    EXPECT_EQ (db.lastQuery, "SELECT COUNT(x) FROM Missing");
    // A missing table is an answer and not a failure, so this call leaves lastError and lastQuery
    // alone, as does the successful execute after it.
    EXPECT_FALSE (db.tableExists ("Missing"));

    EXPECT_TRUE (db.execute ("create table T (x int);"));
    // Callers must test the return value first; after a success these fields still describe an
    // older failure.
    EXPECT_EQ (db.lastError, "no such table: Missing");
    EXPECT_EQ (db.lastQuery, "SELECT COUNT(x) FROM Missing");

    EXPECT_FALSE (db.execute ("this is not sql;"));
    EXPECT_EQ (db.lastQuery, "this is not sql;");
    EXPECT_TRUE (db.lastError.contains ("syntax error"));
    // execute and count record their errors but do not log them; that is left to the caller.
    EXPECT_FALSE (logFile.exists());
}

TEST_F (DatabaseWrapper, TheQueryBuildersMakeTheirStatements)
{
    Database db (dbFile.getFullPathName());
    ASSERT_TRUE (db.execute ("create table Settings (Name varchar(50) primary key, Value text null);"
                             "insert into Settings values ('a', '1'), ('b', NULL), ('c', '3');"));

    EXPECT_TRUE (db.tableExists ("Settings"));
    EXPECT_TRUE (db.tableExists ("_health_check"));
    EXPECT_EQ (db.count ("Settings", {}, "Name"), 3);
    EXPECT_EQ (db.count ("Settings", "Name <> 'a'", "Name"), 2);
    // COUNT over a column skips NULL, so row 'b' is left out and the result is 2, not 3.
    EXPECT_EQ (db.count ("Settings", {}, "Value"), 2);

    // The result holds the value of the last row. Sorted by name the values are 1, NULL, 3, which
    // gives "3"; the descending order further down visits c and then a and gives "1".
    const auto last = db.select ("Value", "Settings", {}, "Name");
    EXPECT_TRUE (last.ok);
    EXPECT_EQ (last.statement, "SELECT Value FROM Settings ORDER BY Name");
    EXPECT_EQ (last.value, "3");

    const auto descending = db.select ("Value", "Settings", "Name <> 'b'", "Name desc");
    EXPECT_EQ (descending.statement, "SELECT Value FROM Settings WHERE Name <> 'b' ORDER BY Name desc");
    EXPECT_EQ (descending.value, "1");

    const auto null = db.select ("Value", "Settings", "Name = 'b'");
    EXPECT_TRUE (null.ok);
    EXPECT_EQ (null.value, "");

    // No row reads just like a NULL value: ok is true and the value empty. Only a failed statement
    // sets ok to false.
    const auto none = db.select ("Value", "Settings", "Name = 'z'");
    EXPECT_TRUE (none.ok);
    EXPECT_EQ (none.value, "");

    const auto failed = db.select ("Nope", "Settings");
    EXPECT_FALSE (failed.ok);
    EXPECT_EQ (failed.statement, "SELECT Nope FROM Settings");
    EXPECT_EQ (failed.error, "no such column: Nope");

    // The statement runs in the constructor, so the results can be read from a const object at
    // once.
    const Database::Query query (db, "insert into Settings values ('d', '4');");
    EXPECT_TRUE (query.ok);
    EXPECT_TRUE (query.error.isEmpty());
}

TEST_F (DatabaseWrapper, AnExceptionInARowCallbackBecomesAnOrdinaryFailure)
{
    Database db (dbFile.getFullPathName());

    // The exception must not pass through SQLite's C frames. The wrapper has to stop it at the
    // callback and turn its text into lastError; the last statement shows that the connection is
    // still usable.
    const auto throwing = [] (void*, int, char**, char**) -> int { throw std::runtime_error ("callback broke"); };

    EXPECT_FALSE (db.execute ("select 1;", throwing, nullptr));
    EXPECT_EQ (db.lastError, "callback broke");
    EXPECT_EQ (db.lastQuery, "select 1;");
    EXPECT_TRUE (db.execute ("select 1;"));
}

TEST_F (DatabaseWrapper, TextsTravelAsUtf8)
{
    Database db (dbFile.getFullPathName());
    // The literal is split because a hex escape takes in every hex digit that follows: "\x9f"
    // followed directly by "e" would be read as one longer escape. The text holds characters of
    // two, three and four UTF-8 bytes.
    const auto text = juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f"
                                              "e \xe2\x82\xac \xf0\x9f\x8e\xb9");

    ASSERT_TRUE (db.execute ("create table T (x text); insert into T values ('" + text + "');"));
    EXPECT_EQ (db.select ("x", "T").value, text);
    // hex() shows the stored bytes themselves, so a wrong conversion that is undone on reading
    // would still be found. The group size 0 gives digits without spaces, and SQLite writes them
    // in upper case.
    EXPECT_EQ (sqlitecheck::scalar (dbFile, "select hex(x) from T;"),
               juce::String::toHexString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), 0).toUpperCase().toStdString());

    EXPECT_FALSE (db.execute ("select * from \"" + text + "\";"));
    EXPECT_EQ (db.lastError, "no such table: " + text);
}

TEST_F (DatabaseWrapper, ANonAsciiPathIsHandedToSqliteAsUtf8)
{
    // The folder carries the non-ASCII characters and must exist first, as SQLite creates files
    // but no folders.
    const auto file = scratch.getChildFile (juce::String::fromUTF8 ("D\xc3\xa4tenbank \xe2\x82\xac")).getChildFile ("quibor.db");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());

    {
        Database db (file.getFullPathName());
        EXPECT_TRUE (db.isOpen());
        EXPECT_TRUE (db.checkIntegrity());
    }

    EXPECT_TRUE (file.existsAsFile());
    // Opening the same path again through SQLite's own API confirms that the database lies under
    // exactly this name.
    EXPECT_TRUE (sqlitecheck::integrityOk (file));
}
