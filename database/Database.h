#pragma once

#include "SqliteConnection.h"

#include <juce_core/juce_core.h>

/** The SQLite row callback, in the form that sqlite3_exec takes. */
using DatabaseRowCallback = int (*) (void* context, int columnCount, char** values, char** columnNames);

/** The marker text of the health-check row. One constant for every component
    that creates or verifies a database of this product: 90 printable ASCII
    characters (the 26 lower-case and 26 upper-case letters, the ten digits,
    the space and 27 punctuation characters, each once), no single quote.
*/
extern const char* const databaseHealthCheckCode;

/** A thin wrapper around one SQLite connection to one database file.

    Opens (and if need be creates) the file on construction and gives it its
    health-check table. Failures never leave as exceptions: operations report
    a bool (counts -1) and keep SQLite's error text in lastError.
*/
class Database
{
public:
    /** Runs one statement through execute as soon as it is constructed. */
    struct Query
    {
        Query (Database& database, const juce::String& statement);

        bool ok = false;
        juce::String error;
        Database& database;
        juce::String statement;
    };

    /** Runs one statement as soon as it is constructed and keeps the first
        column of the last result row (empty when there is no row or it is NULL).
    */
    struct ScalarQuery
    {
        ScalarQuery (Database& database, const juce::String& statement);

        bool ok = false;
        juce::String error;
        Database& database;
        juce::String statement;
        juce::String value;
    };

    explicit Database (const juce::String& databasePath);

    Database (const Database&) = delete;
    Database& operator= (const Database&) = delete;

    /** Runs all statements in the text; false (with lastError and lastQuery set) on failure. */
    bool execute (const juce::String& sql, DatabaseRowCallback callback = nullptr, void* context = nullptr);

    /** Creates the health-check table and its row when the table is missing. */
    bool initialize();

    /** The health-check row, then SQLite's own integrity check. Logs its failures. */
    bool checkIntegrity();

    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();

    /** "SELECT columns FROM table [WHERE condition] [ORDER BY ordering]"; no quoting is done. */
    ScalarQuery select (const juce::String& columns, const juce::String& table, const juce::String& condition = {},
                        const juce::String& ordering = {});

    /** "SELECT COUNT(column) FROM table [WHERE condition]": the count, or -1 when the statement failed. */
    int count (const juce::String& table, const juce::String& condition, const juce::String& column);

    /** True when sqlite_master lists a table of that name; false also when the query fails. */
    bool tableExists (const juce::String& table);

    /** The files SQLite writes beside a database: its journals and shared memory. */
    static juce::Array<juce::File> filesBeside (const juce::File& database);

    /** True while the connection is open. */
    bool isOpen() const noexcept { return connection.isOpen(); }

    /** The query behind tableExists, for callers that must tell a failed query from a missing table. */
    ScalarQuery tableQuery (const juce::String& table);

    // Readable by the owner.
    juce::String lastError;
    juce::String lastQuery;
    bool initialized = false;
    bool constructed = false;
    juce::String path;
    SqliteConnection connection;
    bool createdNew = false;
    bool inTransaction = false;
    juce::String healthCheckTable { "_health_check" };
    juce::String healthCheckCode { databaseHealthCheckCode };

private:
    /** Opens the connection on path (read-write, create). Refuses a path that
        runs through a link in the data tree, and what is no plain file; logs
        why it failed.
    */
    bool openConnection();

    /** The health-check table and its row, in one transaction. */
    bool createHealthCheck();

    /** Why the file must not be opened: a link on its path or on one of
        SQLite's files beside it, or no plain file. Empty when it may.
    */
    juce::String openRefusal() const;

    /** After a failed commit or rollback: clears inTransaction when SQLite has
        no transaction open any more (it ends one by itself after some errors).
    */
    void resynchroniseTransactionFlag();

    /** Commits or rolls back the open transaction; a failure is logged under the source. */
    bool endTransaction (const juce::String& statement, const juce::String& source);
};
