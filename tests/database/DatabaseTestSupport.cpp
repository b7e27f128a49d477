/*
 * Gives database tests a view of their files through SQLite's C API and turns log files into
 * comparable lines. The readers scalar, tables, integrityOk and content are all built on query,
 * which opens and closes its own read-only connection on each call, while exec does the same with
 * a writable one. Failures come back as text in the result, so a failing comparison shows SQLite's
 * message. DatabaseSandbox::SetUp points the static Environment paths below the scratch folder, so
 * it must run before code that reads those paths.
 */
#include "DatabaseTestSupport.h"

#include "environment/Environment.h"

#include <sqlite3.h>

#include <regex>

namespace sqlitecheck
{
    Rows query (const juce::File& file, const std::string& sql)
    {
        sqlite3* db = nullptr;
        Rows rows;

        // Without SQLITE_OPEN_CREATE a missing file is an error row, not a new empty database.
        // SQLite can hand back a handle even when opening fails, so the error path reads its
        // message and then closes it.
        if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            rows.push_back ({ std::string ("<error> ") + sqlite3_errmsg (db) });
            sqlite3_close (db);
            return rows;
        }

        sqlite3_stmt* statement = nullptr;

        if (sqlite3_prepare_v2 (db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        {
            rows.push_back ({ std::string ("<error> ") + sqlite3_errmsg (db) });
            sqlite3_close (db);
            return rows;
        }

        int result;

        while ((result = sqlite3_step (statement)) == SQLITE_ROW)
        {
            std::vector<std::string> row;

            for (int i = 0; i < sqlite3_column_count (statement); ++i)
            {
                const auto text = sqlite3_column_text (statement, i);
                // The byte count keeps text that contains a zero byte whole; building from the
                // pointer alone would cut it there.
                row.push_back (text == nullptr ? std::string ("<null>")
                                               : std::string (reinterpret_cast<const char*> (text),
                                                              static_cast<size_t> (sqlite3_column_bytes (statement, i))));
            }

            rows.push_back (row);
        }

        // An error part-way keeps the rows already read and adds the error row after them. The
        // message is read before finalize and close.
        if (result != SQLITE_DONE)
            rows.push_back ({ std::string ("<error> ") + sqlite3_errmsg (db) });

        // sqlite3_close refuses a connection that still has an unfinalized statement, so this
        // order matters.
        sqlite3_finalize (statement);
        sqlite3_close (db);
        return rows;
    }

    std::string scalar (const juce::File& file, const std::string& sql)
    {
        const auto rows = query (file, sql);
        // No row and an empty text both give an empty string; a failed query gives its "<error> "
        // text.
        return rows.empty() || rows.front().empty() ? std::string() : rows.front().front();
    }

    std::string exec (const juce::File& file, const std::string& sql)
    {
        sqlite3* db = nullptr;
        std::string error;

        if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        {
            error = sqlite3_errmsg (db);
        }
        else
        {
            char* message = nullptr;

            if (sqlite3_exec (db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
                error = message != nullptr ? message : "failed";

            // SQLite allocates the message, so SQLite must free it; after a success it is null,
            // which sqlite3_free accepts.
            sqlite3_free (message);
        }

        sqlite3_close (db);
        return error;
    }

    std::vector<std::string> tables (const juce::File& file)
    {
        std::vector<std::string> names;

        for (const auto& row : query (file, "select name from sqlite_master where type = 'table' order by name;"))
            names.push_back (row.front());

        return names;
    }

    bool integrityOk (const juce::File& file)
    {
        const auto rows = query (file, "pragma integrity_check;");
        return rows.size() == 1 && rows.front().size() == 1 && rows.front().front() == "ok";
    }

    Rows content (const juce::File& file)
    {
        auto rows = query (file, "select name, sql from sqlite_master order by name;");

        // Rowid order makes the result repeatable, and the table name in front keeps equal rows of
        // different tables apart: row (1, 2) of T becomes { "T", "1", "2" }.
        for (const auto& table : tables (file))
            for (const auto& row : query (file, "select * from \"" + table + "\" order by rowid;"))
            {
                rows.push_back ({ table });
                rows.back().insert (rows.back().end(), row.begin(), row.end());
            }

        return rows;
    }
}

void DatabaseSandbox::SetUp()
{
    Sandbox::SetUp();

    Environment::logDir = scratch.getChildFile ("log");
    Environment::dataDir = scratch.getChildFile ("data");
    Environment::backupDir = Environment::dataDir.getChildFile ("backup");
    Environment::databaseFile = Environment::dataDir.getChildFile ("quibor.db");

    ASSERT_TRUE (Environment::logDir.createDirectory().wasOk());
    // JUCE creates missing parents too, so this also makes the data folder.
    ASSERT_TRUE (Environment::backupDir.createDirectory().wasOk());

    dataDir = Environment::dataDir;
    backupDir = Environment::backupDir;
    logFile = Environment::logDir.getChildFile ("quibor.log");
    dbFile = Environment::databaseFile;
}

std::vector<std::string> DatabaseSandbox::logLines() const
{
    return logLinesOf (logFile);
}

std::vector<std::string> logLinesOf (const juce::File& logFile)
{
    // The whole line must match; the one group captures what follows "|++|".
    const std::regex layout (R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\|\.\.0000\|\+\+\|(.*))");
    std::vector<std::string> lines;
    const auto content = Sandbox::readBytes (logFile);
    size_t start = 0;

    while (start < content.size())
    {
        const auto end = content.find ("\r\n", start);

        // A last line without CR LF is kept and marked, so a cut-off write shows up in a
        // comparison.
        if (end == std::string::npos)
        {
            lines.push_back ("<unterminated> " + content.substr (start));
            break;
        }

        const auto line = content.substr (start, end - start);
        std::smatch match;
        lines.push_back (std::regex_match (line, match, layout) ? match[1].str() : "<bad layout> " + line);
        start = end + 2;
    }

    return lines;
}
