// Settings access and backups of the product database.

#include "DatabaseQuibor.h"

#include "Failpoint.h"
#include "environment/Environment.h"
#include "environment/LinkGuard.h"
#include "environment/Log.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <limits>

namespace
{
    struct KeyFallback
    {
        const char* key;
        const char* fallback; // empty: "none"
    };

    // The settings keys with the text returned for an empty or missing value.
    const KeyFallback keyFallbacks[] = {
        { "db_version", "1" },
        { "current_theme", "Default" },
        { "last_window_bounds", "0 0 0 0" },
        { "last_window_scalefactor", "1" },
        { "max_backups", "10" },
        { "swing_fader_interval", "25" },
        { "octave_random_min", "-2" },
        { "octave_random_max", "2" },
        { "duration_random_min", "0" },
        { "duration_random_max", "100" },
        { "duration_default", "100" },
        { "velocity_random_min", "0" },
        { "velocity_random_max", "100" },
        { "velocity_default", "100" },
        { "swing_random_min", "0" },
        { "swing_random_max", "75" },
        { "divider_random_min", "1" },
        { "divider_random_max", "4" },
        { "noterepeat_random_min", "" },
        { "noterepeat_random_max", "7" },
        { "show_info_text", "1" },
        { "show_track_info", "1" },
        { "steplength_section_may_exceed_master", "1" },
        { "automation_value_option", "2" },
        { "automation_compensation", "" },
        { "automation_compensation_version", "" },
        { "instant_pattern_save", "0" },
        { "check_for_update", "0" },
        { "asked_for_check_for_update", "1" },
        { "update_version", "" },
        { "gui_render_mode", "1" },
        { "show_opengl_reset_message", "" },
        { "mversion", "1" },
        { "release_info", "" },
        { "app_version", "" },
        { "plugin_path", "" },
        { "max_path", "" },
        { "install_path_plugin", "" },
        { "install_path_max", "" },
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

    // The backup is written beside its target under this name and then
    // renamed over it. The name is fixed, so that what a killed run left
    // behind is found and replaced by the next run; one run at a time writes
    // it, as the backup holds the database's write lock meanwhile.
    const char* const backupTemporaryName = ".Quibor_backup.tmp";

    // Earlier versions wrote the number through files like these, which a
    // kill left behind for good.
    const char* const numberTemporaryPattern = ".last_backup_no_temp*.val";

    // The number file holds a few digits: reading more is of no use, and a
    // file that never ends must not fill the memory.
    constexpr int numberFileReadLimit = 64;

    /** Removes a file, a link or anything else that is not a folder. */
    void removeFile (const juce::File& file)
    {
        if (FileSystem::isFile (file) || FileSystem::isLink (file))
            file.deleteFile();
    }

    void removeWithSidecars (const juce::File& database)
    {
        removeFile (database);

        for (const auto& sidecar : Database::filesBeside (database))
            removeFile (sidecar);
    }

    void removeLeftovers (const juce::File& numberFile, const juce::File& backupDirectory)
    {
        if (numberFile != juce::File())
            for (const auto& entry : juce::RangedDirectoryIterator (numberFile.getParentDirectory(), false, numberTemporaryPattern))
                removeFile (entry.getFile());

        removeWithSidecars (backupDirectory.getChildFile (backupTemporaryName));
    }

    /** The start of a plain file, at most numberFileReadLimit bytes; empty for anything else. */
    juce::String readSmallRegularFile (const juce::File& file)
    {
        if (! FileSystem::isRegularFile (file))
            return {};

        juce::FileInputStream in (file);

        if (! in.openedOk())
            return {};

        juce::MemoryBlock block;
        in.readIntoMemoryBlock (block, numberFileReadLimit);
        return juce::String::createStringFromData (block.getData(), static_cast<int> (block.getSize()));
    }

    /** A folder in a file's place stays: some systems' replace would move it
        away with all it holds.
    */
    bool folderInTheWay (const juce::File& target)
    {
        return FileSystem::exists (target) && ! FileSystem::isFile (target);
    }

    bool putInPlace (const juce::File& temporary, const juce::File& target)
    {
        return ! folderInTheWay (target) && temporary.replaceFileIn (target);
    }

    /** The number file is replaced only by a complete new one: on a full
        disk or a kill the old number stays whole.
    */
    bool replaceSmallFile (const juce::File& target, const juce::String& text)
    {
        if (folderInTheWay (target))
            return false;

        ReplacementFile replacement (target);
        juce::MemoryInputStream content (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);

        if (replacement.write (content).failed())
            return false;

        QUIBOR_FAILPOINT ("during the number file");
        return replacement.putInPlace().wasOk();
    }

    /** When the file was last written, as finely as the system tells it. */
    std::filesystem::file_time_type lastWriteTime (const juce::File& file)
    {
        std::error_code error;
        const auto time = std::filesystem::last_write_time (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
        return error ? std::filesystem::file_time_type::min() : time;
    }

    /** The number of the most recently written backup in the folder, or 0.
        Some systems keep whole seconds only: of backups written in the same
        second the higher number counts as the newer.
    */
    std::int64_t newestBackupNumber (const juce::File& backupDirectory)
    {
        std::int64_t newest = 0;
        auto newestTime = std::filesystem::file_time_type::min();

        for (const auto& entry : juce::RangedDirectoryIterator (backupDirectory, false, "Quibor_*.bak"))
        {
            const auto digits = entry.getFile().getFileNameWithoutExtension().fromFirstOccurrenceOf ("_", false, false);

            if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
                continue;

            const auto number = leadingNumber (digits);
            const auto time = lastWriteTime (entry.getFile());

            if (newest == 0 || time > newestTime || (time == newestTime && number > newest))
            {
                newest = number;
                newestTime = time;
            }
        }

        return newest;
    }

    /** How many backups rotate. A count of none or fewer, or no number at all,
        cannot be what was meant, and read as unlimited it would let the
        backups fill the disk: the default count holds then.
    */
    std::int64_t backupLimit (Database& database)
    {
        const auto stored = leadingNumber (DatabaseQuibor::getSetting ("max_backups", database));
        return stored > 0 ? stored : leadingNumber (DatabaseQuibor::settingOrDefault ("max_backups", {}));
    }

    /** The number of the next backup. Without a number file to go by (missing,
        empty, or no plain file) the rotation goes on from the newest backup,
        instead of starting over at the oldest name every time.
    */
    std::int64_t nextBackupNumber (Database& database, const juce::File& backupDirectory)
    {
        const auto numberFile = DatabaseQuibor::lastBackupNumberFile();
        const auto last = FileSystem::isRegularFile (numberFile) && numberFile.getSize() > 0
                              ? leadingNumber (DatabaseQuibor::readLastBackupNumber())
                              : newestBackupNumber (backupDirectory);

        // A last number at or above the maximum wraps: after the maximum was
        // lowered below it, counting on would never come back to 1 and the
        // backups would grow without bound.
        const auto next = (last >= backupLimit (database)) ? std::int64_t (1) : last + 1;

        // A number file that holds no usable number (negative, or at the end of
        // the int range) starts again at 1 rather than naming "Quibor_-3.bak".
        return (next < 1 || next > std::numeric_limits<std::int32_t>::max()) ? std::int64_t (1) : next;
    }

    int keepText (void* text, int columns, char** values, char**)
    {
        *static_cast<juce::String*> (text) = columns > 0 && values[0] != nullptr ? juce::String::fromUTF8 (values[0]) : juce::String();
        return 0;
    }

    /** SQLite's online backup of one connection's database into the other's,
        in one step; SQLITE_OK when all of it was copied.
    */
    int copyAll (const SqliteConnection& source, const SqliteConnection& destination)
    {
        auto* backup = sqlite3_backup_init (destination.get(), "main", source.get(), "main");

        if (backup == nullptr)
        {
            const auto code = sqlite3_errcode (destination.get());
            return code != SQLITE_OK ? code : SQLITE_ERROR;
        }

        // Finishing releases the backup whatever the step did: nothing in
        // between can leave early.
        const auto stepped = sqlite3_backup_step (backup, -1);
        const auto finished = sqlite3_backup_finish (backup);
        return stepped != SQLITE_DONE ? stepped : finished;
    }

    /** Copies what is committed in the database, also what still lies in its
        write-ahead log, into a new file through SQLite's online backup, and
        checks the copy. The error, empty on success.
    */
    juce::String copyThroughSqlite (const juce::String& databasePath, const juce::File& copy)
    {
        removeWithSidecars (copy);
        SqliteConnection source, destination;

        const auto opened = source.open (databasePath, SQLITE_OPEN_READWRITE);

        if (opened.failed())
            return opened.getErrorMessage();

        const auto created = destination.open (copy.getFullPathName(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);

        if (created.failed())
            return created.getErrorMessage();

        const auto copied = copyAll (source, destination);

        if (copied != SQLITE_OK)
            return destination.describeError (copied);

        // A copy of a database in WAL mode is marked as one and could only be
        // read with files beside it: a backup stands alone.
        juce::String answer;
        auto result = sqlite3_exec (destination.get(), "pragma journal_mode = delete;", nullptr, nullptr, nullptr);

        if (result == SQLITE_OK)
            result = sqlite3_exec (destination.get(), "pragma integrity_check;", keepText, &answer, nullptr);

        if (result != SQLITE_OK)
            return destination.describeError (result);

        return answer == "ok" ? juce::String() : "the copy failed its integrity check: " + answer;
    }

    /** The copy is written beside the target, checked and then renamed over it,
        so that no cut-short file ever carries a backup's name. The error, empty on success.
    */
    juce::String writeBackup (const juce::String& databasePath, const juce::File& target)
    {
        const auto temporary = target.getSiblingFile (backupTemporaryName);
        auto error = copyThroughSqlite (databasePath, temporary);

        if (error.isEmpty())
        {
            QUIBOR_FAILPOINT ("during the backup");

            if (putInPlace (temporary, target))
                return {};

            error = "could not put the backup in place";
        }

        removeWithSidecars (temporary);
        return error;
    }
}

//==============================================================================
const char* const DatabaseQuibor::setSettingsSource = "DatabaseQuibor.setSettings";
const char* const DatabaseQuibor::createBackupSource = "DatabaseQuibor.createBackup";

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

    const auto statement =
        rows == 0 ? juce::String ("insert into ") + settingsTable + " (Name, Value) VALUES (" + sqlTextLiteral (key) + ", "
                        + sqlTextLiteral (value) + ");"
                  : juce::String ("update ") + settingsTable + " set Value = " + sqlTextLiteral (value) + " where " + condition + ";";

    const Query write (database, statement);
    return write.ok;
}

bool DatabaseQuibor::setSettings (const std::vector<Setting>& settings)
{
    if (! beginTransaction())
        return false;

    if (! writeSettings (settings) || ! settingsReadBack (settings))
        return false;

    if (commitTransaction())
        return true;

    rollbackTransaction();
    return false;
}

bool DatabaseQuibor::writeSettings (const std::vector<Setting>& settings)
{
    for (const auto& setting : settings)
    {
        if (! setSetting (setting.first, setting.second, *this))
        {
            // The rollback would replace the text of the failure with its own.
            const auto error = lastError;
            const auto statement = lastQuery;
            rollbackTransaction();
            writeLog (error, setSettingsSource, { statement });
            return false;
        }

        QUIBOR_FAILPOINT ("inside the transaction");
    }

    return true;
}

bool DatabaseQuibor::settingsReadBack (const std::vector<Setting>& settings)
{
    // A trigger can drop a write without failing it: what is committed is
    // what reads back.
    for (const auto& setting : settings)
    {
        const auto stored = select ("Value", settingsTable, "Name = " + sqlTextLiteral (setting.first));

        if (! stored.ok || stored.value != setting.second)
        {
            rollbackTransaction();
            writeLog ("the setting did not keep its value: " + setting.first, setSettingsSource, { stored.statement });
            return false;
        }
    }

    return true;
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
    const auto text = readSmallRegularFile (lastBackupNumberFile());
    return text.isNotEmpty() ? text : juce::String ("0");
}

bool DatabaseQuibor::createBackup (const juce::File& backupDirectory)
{
    if (! readyForBackup (backupDirectory))
        return false;

    // The write lock keeps a second installer out of the numbering and the
    // files written beside their targets until this backup is done; readers,
    // the product among them, go on. Nothing is written under it.
    if (! beginTransaction())
        return false;

    const auto ok = backupUnderLock (backupDirectory);
    rollbackTransaction();
    return ok;
}

bool DatabaseQuibor::readyForBackup (const juce::File& backupDirectory)
{
    if (! checkIntegrity())
    {
        writeLog ("checkIntegrity failed", createBackupSource);
        return false;
    }

    // Committing or rolling back is the caller's: a backup taken now would
    // leave the pending writes out, or hold them up behind its lock.
    if (inTransaction)
    {
        writeLog ("transaction still open", createBackupSource);
        return false;
    }

    const auto refusal = backupRefusal (backupDirectory);

    if (refusal.isNotEmpty())
    {
        writeLog (refusal, createBackupSource, { backupDirectory.getFullPathName() });
        return false;
    }

    return true;
}

juce::String DatabaseQuibor::backupRefusal (const juce::File& backupDirectory) const
{
    // An unset backup folder must not turn into a file at the root of the drive.
    if (backupDirectory.getFullPathName().isEmpty() || path.isEmpty())
        return "no backup folder";

    const auto numberFile = lastBackupNumberFile();
    auto link = LinkGuard::firstLinkOn (backupDirectory);

    if (link == juce::File() && numberFile != juce::File())
        link = LinkGuard::firstLinkOn (numberFile.getParentDirectory());

    return link != juce::File() ? "refused to write through the link " + link.getFullPathName() : juce::String();
}

bool DatabaseQuibor::backupUnderLock (const juce::File& backupDirectory)
{
    const auto numberFile = lastBackupNumberFile();
    removeLeftovers (numberFile, backupDirectory);

    const auto next = juce::String (static_cast<juce::int64> (nextBackupNumber (*this, backupDirectory)));

    if (! writeNumberedBackup (backupDirectory.getChildFile ("Quibor_" + next + ".bak")))
        return false;

    if (numberFile != juce::File() && ! replaceSmallFile (numberFile, next))
        writeLog ("could not record the backup number", createBackupSource, { numberFile.getFullPathName() });

    return true;
}

bool DatabaseQuibor::writeNumberedBackup (const juce::File& target)
{
    // The database file itself as the target: the backup counts as done.
    if (target == juce::File::getCurrentWorkingDirectory().getChildFile (path))
        return true;

    const auto error = writeBackup (path, target);

    if (error.isEmpty())
        return true;

    writeLog (error, createBackupSource, { target.getFullPathName() });
    return false;
}
