// Settings access and backups of the product database.

#include "DatabaseQuibor.h"

#include "app/Failpoint.h"
#include "environment/Environment.h"
#include "environment/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>

namespace
{
    // Like File::replaceWithText, but on a full disk the empty temporary file
    // does not replace the number file: an empty file counts as 0 and would
    // send the next backup over Quibor_1.bak instead of the oldest one.
    void replaceNumberFile (const juce::File& numberFile, const juce::String& text)
    {
        const juce::TemporaryFile temporary (numberFile, juce::TemporaryFile::useHiddenFile);
        const auto& written = temporary.getFile();

        if (written.appendText (text, false, false, nullptr) && written.loadFileAsString() == text)
            temporary.overwriteTargetFileWithTemporary();
    }

    struct KeyFallback
    {
        const char* key;
        const char* fallback; // empty: "none"
    };

    // The settings keys with the text returned for an empty or missing value.
    const KeyFallback keyFallbacks[] = {
        { "db_version",                           "1" },
        { "current_theme",                        "Default" },
        { "last_window_bounds",                   "0 0 0 0" },
        { "last_window_scalefactor",              "1" },
        { "max_backups",                          "10" },
        { "swing_fader_interval",                 "25" },
        { "octave_random_min",                    "-2" },
        { "octave_random_max",                    "2" },
        { "duration_random_min",                  "0" },
        { "duration_random_max",                  "100" },
        { "duration_default",                     "100" },
        { "velocity_random_min",                  "0" },
        { "velocity_random_max",                  "100" },
        { "velocity_default",                     "100" },
        { "swing_random_min",                     "0" },
        { "swing_random_max",                     "75" },
        { "divider_random_min",                   "1" },
        { "divider_random_max",                   "4" },
        { "noterepeat_random_min",                "" },
        { "noterepeat_random_max",                "7" },
        { "show_info_text",                       "1" },
        { "show_track_info",                      "1" },
        { "steplength_section_may_exceed_master", "1" },
        { "automation_value_option",              "2" },
        { "automation_compensation",              "" },
        { "automation_compensation_version",      "" },
        { "instant_pattern_save",                 "0" },
        { "check_for_update",                     "0" },
        { "asked_for_check_for_update",           "1" },
        { "update_version",                       "" },
        { "gui_render_mode",                      "1" },
        { "show_opengl_reset_message",            "" },
        { "mversion",                             "1" },
        { "release_info",                         "" },
        { "app_version",                          "" },
        { "plugin_path",                          "" },
        { "max_path",                             "" },
        { "install_path_plugin",                  "" },
        { "install_path_max",                     "" },
    };

    /** The number at the start of a text, as atoi reads it (leading white space,
        an optional sign, decimal digits; 0 when there are none), but held in
        64 bits and saturated instead of overflowing.
    */
    std::int64_t leadingNumber (const juce::String& text)
    {
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max() + std::int64_t (1);
        std::int64_t number = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            if (number < limit)
                number = number * 10 + (*p - '0');

        if (number > limit)
            number = limit;

        return negative ? -number : number;
    }

    // Where the last-backup-number file lives: the data folder, "last_backup_no" + ".val".
    const char* const lastBackupNumberFileName = "last_backup_no.val";
}

//==============================================================================
juce::String DatabaseQuibor::sqlTextLiteral (const juce::String& text)
{
    return "'" + text.replace ("'", "''") + "'";
}

juce::String DatabaseQuibor::settingOrDefault (const juce::String& key, const juce::String& value)
{
    if (value.isNotEmpty())
        return value;

    for (const auto& entry : keyFallbacks)
        if (key == entry.key)
            return entry.fallback;

    return {};
}

juce::String DatabaseQuibor::getSetting (const juce::String& key, Database& database)
{
    const auto query = database.select ("Value", settingsTable, "Name = " + sqlTextLiteral (key), {});
    return settingOrDefault (key, query.ok ? query.value : juce::String());
}

bool DatabaseQuibor::setSetting (const juce::String& key, const juce::String& value, Database& database)
{
    const auto condition = "Name = " + sqlTextLiteral (key);
    const auto rows = database.count (settingsTable, condition, "Name");

    const auto statement = rows == 0
        ? juce::String ("insert into ") + settingsTable + " (Name, Value) VALUES (" + sqlTextLiteral (key) + ", "
              + sqlTextLiteral (value) + ");"
        : juce::String ("update ") + settingsTable + " set Value = " + sqlTextLiteral (value) + " where " + condition + ";";

    const Query write (database, statement);
    return write.ok;
}

//==============================================================================
juce::File DatabaseQuibor::lastBackupNumberFile()
{
    // An unset data folder must not turn into a file at the root of the drive.
    if (Environment::dataDir.getFullPathName().isEmpty())
        return {};

    return Environment::dataDir.getChildFile (lastBackupNumberFileName);
}

juce::String DatabaseQuibor::readLastBackupNumber()
{
    const auto file = lastBackupNumberFile();

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
    {
        const auto text = file.loadFileAsString();

        if (text.isNotEmpty())
            return text;
    }

    return "0";
}

bool DatabaseQuibor::createBackup (const juce::File& backupDirectory)
{
    const juce::String source ("DatabaseQuibor.createBackup");

    if (! checkIntegrity())
    {
        writeLog ("checkIntegrity failed", source);
        return false;
    }

    // Closing the connection inside an explicit transaction would make SQLite
    // roll it back silently, losing the caller's pending writes while
    // inTransaction stays set: refuse instead, and touch nothing.
    if (inTransaction)
    {
        writeLog ("transaction still open", source);
        return false;
    }

    const auto maxBackups = leadingNumber (getSetting ("max_backups", *this));
    const auto last = leadingNumber (readLastBackupNumber());

    // Only equality wraps; a last number above the maximum keeps counting up.
    auto next = (last == maxBackups) ? std::int64_t (1) : last + 1;

    // A number file that holds no usable number (negative, or at the end of
    // the int range) starts again at 1 rather than naming "Quibor_-3.bak".
    if (next < 1 || next > std::numeric_limits<std::int32_t>::max())
        next = 1;

    const auto nextText = juce::String (static_cast<juce::int64> (next));

    const auto wasOpen = isOpen;

    if (handle != nullptr && wasOpen)
        closeConnection(); // on failure isOpen stays true and the copy still goes ahead

    bool ok = false;

    // An unset backup folder must not turn into a file at the root of the drive.
    if (backupDirectory.getFullPathName().isNotEmpty() && path.isNotEmpty())
    {
        const auto target = backupDirectory.getChildFile ("Quibor_" + nextText + ".bak");
        const auto databaseFile = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        ok = databaseFile.copyFileTo (target);

        // The copy counts its bytes before the last of them reach the disk: on a
        // full disk a cut-short backup would count as good and lie in the rotation.
        if (ok && target.getSize() != databaseFile.getSize())
        {
            target.deleteFile();
            ok = false;
        }

        QUIBOR_FAILPOINT ("during the backup");
    }

    if (ok)
    {
        const auto numberFile = lastBackupNumberFile();

        if (numberFile.getFullPathName().isNotEmpty())
            replaceNumberFile (numberFile, nextText);
    }

    if (wasOpen)
    {
        if (! (isOpen && handle != nullptr && ! closeConnection()))
            openConnection(); // initialize is not run again; nothing is logged
    }

    return ok;
}
