#include "Database.h"

#include "environment/LinkGuard.h"
#include "platform/FolderPins.h"
#include "environment/Log.h"
#include "platform/FileSystem.h"

#include <sqlite3.h>

#include <exception>
#include <memory>

const char* const databaseHealthCheckCode = "+PM|6^@!H}DSz~hfLp:QEc)w-<419KUveq#YA_,ty=l/ORIm$sZk2&.53a{iC Nrj?XxJ0Bb;n*W[8VougF7d(]TG>";

namespace
{
    // Read-write, creating the file when it is missing.
    constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

    // Carries the caller's callback through SQLite, so that an exception
    // thrown in it never unwinds through SQLite's C frames.
    struct CallbackGuard
    {
        DatabaseRowCallback callback = nullptr;
        void* context = nullptr;
        bool threw = false;
        juce::String exceptionText;
    };

    int guardedCallback (void* guardPointer, int columnCount, char** values, char** columnNames)
    {
        auto& guard = *static_cast<CallbackGuard*> (guardPointer);

        try
        {
            return guard.callback (guard.context, columnCount, values, columnNames);
        }
        catch (const std::exception& e)
        {
            guard.threw = true;
            guard.exceptionText = juce::String::fromUTF8 (e.what());
        }
        catch (...)
        {
            guard.threw = true;
        }

        return 1; // stops SQLite: the statement fails with SQLITE_ABORT
    }

    /** Frees what SQLite allocated for the caller, such as an error message. */
    struct SqliteFree
    {
        void operator() (char* text) const noexcept { sqlite3_free (text); }
    };

    // Every result row replaces the value: it ends as the first column of the last row.
    int keepFirstColumn (void* valuePointer, int columnCount, char** values, char**)
    {
        auto& value = *static_cast<juce::String*> (valuePointer);
        value = (columnCount > 0 && values != nullptr && values[0] != nullptr) ? juce::String::fromUTF8 (values[0]) : juce::String();
        return 0;
    }

    // The count of a COUNT statement: leading decimal digits, as atoi reads them.
    int leadingCount (const juce::String& text)
    {
        return text.getIntValue();
    }
}

//==============================================================================
Database::Query::Query (Database& db, const juce::String& sql) : database (db), statement (sql)
{
    ok = database.execute (statement);

    if (! ok)
        error = database.lastError;
}

Database::ScalarQuery::ScalarQuery (Database& db, const juce::String& sql) : database (db), statement (sql)
{
    ok = database.execute (statement, keepFirstColumn, &value);

    if (! ok)
        error = database.lastError;
}

//==============================================================================
Database::Database (const juce::String& databasePath) : path (databasePath)
{
    // Decided before anything touches the file: a missing path or a folder both count as new.
    const auto wouldBeNew = path.isEmpty() || ! juce::File::getCurrentWorkingDirectory().getChildFile (path).existsAsFile();

    if (openConnection())
    {
        createdNew = wouldBeNew;
        initialized = initialize();
    }

    constructed = true;
}

juce::String Database::openRefusal() const
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    auto link = LinkGuard::firstLinkOn (file);

    // SQLite opens its journals by name too, and would write through a link there.
    for (const auto& sidecar : filesBeside (file))
        if (link == juce::File() && FileSystem::isLink (sidecar))
            link = sidecar;

    if (link != juce::File())
        return "refused to write through the link " + link.getFullPathName();

    const auto folderHeld = FolderPins::checkBeforeUse (file);

    if (folderHeld.failed())
        return folderHeld.getErrorMessage();

    // SQLite writes the file in place: through a second name, into whatever file that is.
    if (FileSystem::hardLinkCount (file) > 1)
        return "refused to write a file that has another name too";

    // A named pipe or a device would hold SQLite's first read for ever.
    if (FileSystem::isFile (file) && ! FileSystem::isRegularFile (file))
        return "refused to open what is not a plain file";

    return {};
}

juce::Array<juce::File> Database::filesBeside (const juce::File& database)
{
    juce::Array<juce::File> files;

    for (const auto* suffix : { "-journal", "-wal", "-shm" })
        files.add (database.getSiblingFile (database.getFileName() + suffix));

    return files;
}

bool Database::openConnection()
{
    const juce::String source ("Database.openConnection");
    const auto refusal = path.isNotEmpty() ? openRefusal() : juce::String();

    if (refusal.isNotEmpty())
    {
        writeLog (refusal, source, { path });
        return false;
    }

    const auto opened = connection.open (path, openFlags);

    if (opened.failed())
        writeLog (opened.getErrorMessage(), source, { path });

    return opened.wasOk();
}

//==============================================================================
bool Database::execute (const juce::String& sql, DatabaseRowCallback callback, void* context)
{
    try
    {
        CallbackGuard guard;
        guard.callback = callback;
        guard.context = context;
        char* message = nullptr;

        const auto result = sqlite3_exec (connection.get(), sql.toRawUTF8(), callback != nullptr ? guardedCallback : nullptr,
                                          callback != nullptr ? &guard : nullptr, &message);
        const std::unique_ptr<char, SqliteFree> errorMessage (message);

        if (result == SQLITE_OK)
            return true;

        lastError =
            guard.threw ? guard.exceptionText : (errorMessage != nullptr ? juce::String::fromUTF8 (errorMessage.get()) : juce::String());
        lastQuery = sql;
        return false;
    }
    catch (const std::exception& e)
    {
        lastError = juce::String::fromUTF8 (e.what());
        lastQuery = sql;
        return false;
    }
}

//==============================================================================
bool Database::initialize()
{
    // A query that failed (a lock held too long, a file that is no database)
    // says nothing about the table: creating it then would only fail again.
    const auto existence = tableQuery (healthCheckTable);

    if (! existence.ok)
    {
        writeLog (existence.error, "Database.initialize", { existence.statement });
        return false;
    }

    if (leadingCount (existence.value) > 0)
        return true;

    return createHealthCheck();
}

bool Database::createHealthCheck()
{
    if (! beginTransaction())
        return false;

    const juce::String statements[] = { "create table if not exists " + healthCheckTable
                                            + " (_selector integer primary key, _code CHARACTER(" + juce::String (healthCheckCode.length())
                                            + ") not null);",
                                        "INSERT INTO " + healthCheckTable + " (_selector, _code) VALUES (1, '" + healthCheckCode + "');" };

    for (const auto& statement : statements)
    {
        const Query query (*this, statement);

        if (! query.ok)
        {
            writeLog (query.error, "Database.initialize", { query.statement });
            rollbackTransaction();
            return false;
        }
    }

    return commitTransaction();
}

bool Database::checkIntegrity()
{
    const auto existence = tableQuery (healthCheckTable);

    // On an open connection a failed query is SQLite's to explain (a lock
    // held, a damaged file); the table may well be there.
    if (! existence.ok && isOpen())
    {
        writeLog (existence.error, "Database.checkIntegrity", { existence.statement });
        return false;
    }

    if (leadingCount (existence.value) <= 0)
    {
        writeLog ("Table " + healthCheckTable + " doesn't exists!", "Database.checkIntegrity");
        return false;
    }

    const ScalarQuery code (*this, "select _code from " + healthCheckTable + " where _selector = 1;");

    // Exact comparison, code point by code point.
    if (! (code.value == healthCheckCode))
    {
        writeLog (code.error, "Database.checkIntegrity", { code.statement });
        return false;
    }

    const ScalarQuery integrity (*this, "pragma integrity_check;");

    if (! (integrity.value == "ok"))
    {
        writeLog (integrity.error, "Database.checkIntegrity", { integrity.statement });
        return false;
    }

    return true;
}

//==============================================================================
bool Database::beginTransaction()
{
    if (inTransaction)
        return true;

    // Immediate: the write lock is taken here, where the busy timeout waits
    // for it. A deferred transaction that has read cannot wait for another
    // writer (SQLite answers "locked" at once to rule out a deadlock).
    const Query begin (*this, "begin immediate transaction;");

    if (! begin.ok)
    {
        writeLog (begin.error, "Database.beginTransaction");
        return false;
    }

    inTransaction = true;
    return true;
}

bool Database::commitTransaction()
{
    return endTransaction ("commit transaction;", "Database.commitTransaction");
}

bool Database::rollbackTransaction()
{
    return endTransaction ("rollback transaction;", "Database.rollbackTransaction");
}

bool Database::endTransaction (const juce::String& statement, const juce::String& source)
{
    if (! inTransaction)
        return true;

    const Query end (*this, statement);

    if (! end.ok)
    {
        writeLog (end.error, source);
        resynchroniseTransactionFlag();
        return false;
    }

    inTransaction = false;
    return true;
}

void Database::resynchroniseTransactionFlag()
{
    // SQLite ends a transaction on its own after some errors (a full disk, an
    // I/O error). A flag left set then would turn the next beginTransaction
    // into a no-op, so that the writes meant to be atomic were committed one by
    // one and the closing commit failed. "begin" succeeds exactly when no
    // transaction is active: then the probe is undone and the flag cleared.
    // The caller keeps seeing the error of the failed commit or rollback.
    const auto keptError = lastError;
    const auto keptQuery = lastQuery;

    if (execute ("begin transaction;"))
    {
        execute ("rollback transaction;");
        inTransaction = false;
    }

    lastError = keptError;
    lastQuery = keptQuery;
}

//==============================================================================
Database::ScalarQuery Database::select (const juce::String& columns, const juce::String& table, const juce::String& condition,
                                        const juce::String& ordering)
{
    auto statement = "SELECT " + columns + " FROM " + table;

    if (condition.isNotEmpty())
        statement << " WHERE " << condition;

    if (ordering.isNotEmpty())
        statement << " ORDER BY " << ordering;

    return ScalarQuery (*this, statement);
}

int Database::count (const juce::String& table, const juce::String& condition, const juce::String& column)
{
    auto statement = "SELECT COUNT(" + column + ") FROM " + table;

    if (condition.isNotEmpty())
        statement << " WHERE " << condition;

    const ScalarQuery query (*this, statement);
    return query.ok ? leadingCount (query.value) : -1;
}

Database::ScalarQuery Database::tableQuery (const juce::String& table)
{
    return ScalarQuery (*this, "SELECT COUNT(name) FROM sqlite_master WHERE type='table' AND name='" + table + "';");
}

bool Database::tableExists (const juce::String& table)
{
    const auto query = tableQuery (table);
    return query.ok && leadingCount (query.value) > 0;
}
