#pragma once

#include "Database.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

/** The settings database that Quibor itself reads: its schema and default
    rows, the settings with their fallbacks, and the numbered backups taken
    before each change.
*/
class DatabaseQuibor : public Database
{
public:
    /** An upgrade step: takes the database, returns success. */
    using UpgradeStep = std::function<bool (Database&)>;

    /** Opens (or creates) the file and gives it its health-check table,
        then registers the upgrade steps. Does not create the product tables.
    */
    explicit DatabaseQuibor (const juce::String& databasePath);

    /** Creates the missing product tables in one transaction and, when it
        creates "Settings", its seven default rows. Not run by the constructor.
    */
    bool initialize();

    /** Checks the database and copies what is committed in it to "Quibor_" +
        number + ".bak" in the backup folder, then records the number. Logs
        every failure.
    */
    bool createBackup (const juce::File& backupDirectory);

    /** The value, or the key's fallback when the value is empty. */
    static juce::String settingOrDefault (const juce::String& key, const juce::String& value);

    /** The stored value of the key with its fallback applied; never fails visibly. */
    static juce::String getSetting (const juce::String& key, Database& database);

    /** Inserts or updates the key's row; the result of the statement. */
    static bool setSetting (const juce::String& key, const juce::String& value, Database& database);

    /** A key and its value. */
    using Setting = std::pair<juce::String, juce::String>;

    /** Writes every setting in one transaction, which commits only when each
        write succeeded and reads back; otherwise it is rolled back and the
        failure logged.
    */
    bool setSettings (const std::vector<Setting>& settings);

    /** The content of the last-backup-number file, or "0". */
    static juce::String readLastBackupNumber();

    /** The data folder's "last_backup_no.val"; an empty File while the data folder is not set. */
    static juce::File lastBackupNumberFile();

    /** The step registered under version 2. */
    static bool upgradeToVersion2 (Database& database);

    /** A text as an SQL text literal: between single quotes, inner quotes doubled. */
    static juce::String sqlTextLiteral (const juce::String& text);

    /** Schema version -> step that upgrades to it. Holds 2 -> upgradeToVersion2. */
    std::map<int, UpgradeStep> upgradeSteps;

    // The product's table names.
    static const char* const settingsTable;
    static const char* const midiTargetDevicesTable;
    static const char* const midiTargetParametersTable;
    static const char* const scalesTable;
    static const char* const chordsTable;

    // The literal column texts of the creating statements.
    static const char* const settingsColumns;
    static const char* const midiTargetDevicesColumns;
    static const char* const midiTargetParametersColumns;

private:
    static const char* const initializeSource;
    static const char* const setSettingsSource;
    static const char* const createBackupSource;

    /** The settings table with its default rows, in a transaction left open. */
    bool createSettingsTable();

    /** One product table, joining the open transaction or opening it. */
    bool createTable (const char* table, const char* columns);

    /** Rolls back what initialize created and logs the failed statement; false. */
    bool undoInitialize (const Query& failed);

    /** The rows a new settings table starts with, in order. */
    static std::vector<Setting> defaultSettings();

    /** Writes each setting inside the open transaction; on a failure rolls it back and logs. */
    bool writeSettings (const std::vector<Setting>& settings);

    /** Each setting reads back as written; otherwise rolls back and logs. */
    bool settingsReadBack (const std::vector<Setting>& settings);

    /** The database passed its check, no transaction is open and the folders
        may be written; each refusal is logged.
    */
    bool readyForBackup (const juce::File& backupDirectory);

    /** Why no backup may be written into the folder; empty when it may. */
    juce::String backupRefusal (const juce::File& backupDirectory) const;

    /** Numbers, writes and records the backup; the caller holds the write lock. */
    bool backupUnderLock (const juce::File& backupDirectory);

    /** Copies the database into the backup file of that name; logs a failure. */
    bool writeNumberedBackup (const juce::File& target);
};
