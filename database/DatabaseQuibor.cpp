#include "DatabaseQuibor.h"

#include "environment/Log.h"

const char* const DatabaseQuibor::settingsTable = "Settings";
const char* const DatabaseQuibor::midiTargetDevicesTable = "MidiTargetDevices";
const char* const DatabaseQuibor::midiTargetParametersTable = "MidiTargetParameters";
const char* const DatabaseQuibor::scalesTable = "Scales";
const char* const DatabaseQuibor::chordsTable = "Chords";

const char* const DatabaseQuibor::settingsColumns =
    " (Name varchar(50) primary key, Value text null);";
const char* const DatabaseQuibor::midiTargetDevicesColumns =
    " (DeviceId int primary key, DeviceName varchar(50) not null, DeviceType int not null, ParameterType int not null);";
const char* const DatabaseQuibor::midiTargetParametersColumns =
    " (DeviceId int , ParameterId int not null, ParameterName varchar(50) null, ParameterType int not null, primary key (DeviceId, ParameterId));";

DatabaseQuibor::DatabaseQuibor (const juce::String& databasePath)
    : Database (databasePath)
{
    upgradeSteps[2] = upgradeToVersion2;
}

bool DatabaseQuibor::initialize()
{
    const juce::String source ("DatabaseQuibor.initialize");
    bool created = false;

    // Every failure rolls the one transaction back, so nothing this call
    // created is left behind; the entry follows the rollback.
    auto fail = [this, &source] (const Query& query)
    {
        rollbackTransaction();
        writeLog (query.error, source, { query.statement });
        return false;
    };

    // On an open connection a failed existence query is no missing table:
    // creating the table and its default rows then would only fail again.
    const auto settingsLookup = tableQuery (settingsTable);

    if (! settingsLookup.ok && isOpen)
    {
        writeLog (settingsLookup.error, source, { settingsLookup.statement });
        return false;
    }

    if (settingsLookup.value.getIntValue() <= 0)
    {
        if (! beginTransaction())
            return false;

        const Query create (*this, juce::String ("create table if not exists ") + settingsTable + settingsColumns);

        if (! create.ok)
        {
            // The failure is logged before the rollback can replace the error text.
            writeLog (create.error, source, { create.statement });
            rollbackTransaction();
            return false;
        }

        const juce::String keys[] = { "db_version", "current_theme", "last_window_bounds",
                                      "last_window_scalefactor", "max_backups" };
        juce::StringArray names, values;

        for (const auto& key : keys)
        {
            names.add (key);
            values.add (settingOrDefault (key, {}));
        }

        names.add ("instant_pattern_save");
        values.add ("1");
        names.add ("release_info");
        values.add ("1.3.0");

        for (int i = 0; i < names.size(); ++i)
        {
            const Query insert (*this, juce::String ("insert into ") + settingsTable + " (Name, Value) VALUES ("
                                           + sqlTextLiteral (names[i]) + ", " + sqlTextLiteral (values[i]) + ");");

            if (! insert.ok)
                return fail (insert);
        }

        created = true;
    }

    if (! tableExists (midiTargetDevicesTable))
    {
        if (! beginTransaction())
            return false;

        const Query create (*this, juce::String ("create table if not exists ") + midiTargetDevicesTable
                                       + midiTargetDevicesColumns);

        if (! create.ok)
            return fail (create);

        created = true;
    }

    if (tableExists (midiTargetParametersTable))
        return created ? commitTransaction() : true;

    if (! beginTransaction())
        return false;

    const Query create (*this, juce::String ("create table if not exists ") + midiTargetParametersTable
                                   + midiTargetParametersColumns);

    if (! create.ok)
        return fail (create);

    return commitTransaction();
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
