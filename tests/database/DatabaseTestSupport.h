#pragma once

#include "support/Sandbox.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** Reads and writes database files with SQLite's own C API, independently of
    the installer's database code.
*/
namespace sqlitecheck
{
    using Rows = std::vector<std::vector<std::string>>;

    /** Every row of the query, each column as text ("<null>" for NULL); a failed
        open or statement gives one row holding "<error> " and SQLite's message.
    */
    Rows query (const juce::File& file, const std::string& sql);

    /** The first column of the first row, or empty. */
    std::string scalar (const juce::File& file, const std::string& sql);

    /** Runs statements on the file (creating it); the error text, empty on success. */
    std::string exec (const juce::File& file, const std::string& sql);

    /** The table names, sorted. */
    std::vector<std::string> tables (const juce::File& file);

    /** "pragma integrity_check" answers exactly "ok". */
    bool integrityOk (const juce::File& file);

    /** Every table's statement and rows: two databases with the same content give equal results. */
    Rows content (const juce::File& file);
}

/** The lines of a log file, each reduced to "text (source)" after checking its layout. */
std::vector<std::string> logLinesOf (const juce::File& logFile);

/** A sandbox with a data folder, a backup folder and a log folder. */
class DatabaseSandbox : public Sandbox
{
protected:
    void SetUp() override;

    /** The lines of the log file, each reduced to "text (source)" after checking its layout. */
    std::vector<std::string> logLines() const;

    juce::File dataDir;
    juce::File backupDir;
    juce::File logFile;
    juce::File dbFile;
};
