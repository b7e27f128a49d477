#include "DatabaseQuibor.h"

#include "environment/Log.h"

const char* const DatabaseQuibor::settingsTable = "Settings";
const char* const DatabaseQuibor::midiTargetDevicesTable = "MidiTargetDevices";
const char* const DatabaseQuibor::midiTargetParametersTable = "MidiTargetParameters";
const char* const DatabaseQuibor::scalesTable = "Scales";
const char* const DatabaseQuibor::chordsTable = "Chords";

const char* const DatabaseQuibor::initializeSource = "DatabaseQuibor.initialize";

const char* const DatabaseQuibor::settingsColumns = " (Name varchar(50) primary key, Value text null);";
const char* const DatabaseQuibor::midiTargetDevicesColumns =
    " (DeviceId int primary key, DeviceName varchar(50) not null, DeviceType int not null, ParameterType int not null);";
const char* const DatabaseQuibor::midiTargetParametersColumns =
    " (DeviceId int , ParameterId int not null, ParameterName varchar(50) null, ParameterType int not null, primary key (DeviceId, ParameterId));";

DatabaseQuibor::DatabaseQuibor (const juce::String& databasePath) : Database (databasePath)
{
    upgradeSteps[2] = upgradeToVersion2;
}

bool DatabaseQuibor::initialize()
{
    // On an open connection a failed existence query is no missing table:
    // creating the table and its default rows then would only fail again.
    const auto settingsLookup = tableQuery (settingsTable);

    if (! settingsLookup.ok && isOpen())
    {
        writeLog (settingsLookup.error, initializeSource, { settingsLookup.statement });
        return false;
    }

    bool created = false;

    if (settingsLookup.value.getIntValue() <= 0)
    {
        if (! createSettingsTable())
            return false;

        created = true;
    }

    for (const auto& table : { std::make_pair (midiTargetDevicesTable, midiTargetDevicesColumns),
                               std::make_pair (midiTargetParametersTable, midiTargetParametersColumns) })
    {
        if (tableExists (table.first))
            continue;

        if (! createTable (table.first, table.second))
            return false;

        created = true;
    }

    // Everything created here lies in the one transaction that the steps
    // joined, so a failure at any point has left none of it behind.
    return created ? commitTransaction() : true;
}

bool DatabaseQuibor::createSettingsTable()
{
    if (! beginTransaction())
        return false;

    const Query create (*this, juce::String ("create table if not exists ") + settingsTable + settingsColumns);

    if (! create.ok)
    {
        // The failure is logged before the rollback can replace the error text.
        writeLog (create.error, initializeSource, { create.statement });
        rollbackTransaction();
        return false;
    }

    for (const auto& row : defaultSettings())
    {
        const Query insert (*this, juce::String ("insert into ") + settingsTable + " (Name, Value) VALUES (" + sqlTextLiteral (row.first)
                                       + ", " + sqlTextLiteral (row.second) + ");");

        if (! insert.ok)
            return undoInitialize (insert);
    }

    return true;
}

bool DatabaseQuibor::createTable (const char* table, const char* columns)
{
    if (! beginTransaction())
        return false;

    const Query create (*this, juce::String ("create table if not exists ") + table + columns);

    if (! create.ok)
        return undoInitialize (create);

    return true;
}

bool DatabaseQuibor::undoInitialize (const Query& failed)
{
    rollbackTransaction();
    writeLog (failed.error, initializeSource, { failed.statement });
    return false;
}

std::vector<DatabaseQuibor::Setting> DatabaseQuibor::defaultSettings()
{
    std::vector<Setting> rows;

    for (const auto* key : { "db_version", "current_theme", "last_window_bounds", "last_window_scalefactor", "max_backups" })
        rows.emplace_back (key, settingOrDefault (key, {}));

    rows.emplace_back ("instant_pattern_save", "1");
    rows.emplace_back ("release_info", "1.3.0");
    return rows;
}

//==============================================================================
bool DatabaseQuibor::upgradeToVersion2 (Database& database)
{
    const auto scaleFactor = static_cast<float> (getSetting ("last_window_scalefactor", database).getDoubleValue());

    database.beginTransaction(); // the step goes on whatever its result

    if (scaleFactor == 0.0f)
    {
        database.rollbackTransaction();
        return false;
    }

    if (! setSetting ("last_window_bounds", "0 0 0 0", database))
    {
        database.rollbackTransaction();
        return false;
    }

    if (! setSetting ("db_version", "2", database))
    {
        database.rollbackTransaction();
        return false;
    }

    return database.commitTransaction();
}
