#include "Benchmarks.h"

#include "Harness.h"
#include "install/InstallationRun.h"
#include "environment/Environment.h"
#include "install/InstallLocations.h"

#include <sqlite3.h>

#include <stdexcept>

namespace
{
    constexpr int rounds = 15;
    constexpr int earlierInstallations = 10;

    /** A fresh simulated Windows root with the record that the wizard would hold in it. */
    struct Machine
    {
        juce::File root;
        InstallSettings settings;

        void make (const juce::File& parent)
        {
            root = parent.getNonexistentChildFile ("machine", {}, false);
            root.createDirectory();
            setenv ("QUIBOR_WINDOWS_ROOT", root.getFullPathName().toRawUTF8(), 1);
            Environment::reset();
            settings = {};
            initDefaults (settings);
        }

        void remove() const { root.deleteRecursively(); }
    };

    void execute (sqlite3* db, const char* statement)
    {
        if (sqlite3_exec (db, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error (sqlite3_errmsg (db));
    }

    /** What the stage amounts to on an existing database: a copy of the file and the two writes. */
    void copyAndWrite (const Machine& machine)
    {
        if (! Environment::databaseFile.copyFileTo (Environment::backupDir.getChildFile ("copy.bak")))
            throw std::runtime_error ("copy failed");

        sqlite3* db = nullptr;
        sqlite3_open_v2 (Environment::databaseFile.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const auto statements = "begin;"
                                "update Settings set Value = '"
                                + machine.settings.vst3Path.replace ("'", "''")
                                + "' where Name = 'install_path_plugin';"
                                  "update Settings set Value = '"
                                + machine.settings.maxPath.replace ("'", "''")
                                + "' where Name = 'install_path_max';"
                                  "commit;";
        execute (db, statements.toRawUTF8());
        sqlite3_close (db);
    }
}

void runDatabaseBenchmarks (const juce::File& workFolder)
{
    Machine machine;
    const auto cleanUp = [&] { machine.remove(); };

    const Harness::Side first { [&] { machine.make (workFolder); }, [&] { updateDatabase (machine.settings); }, cleanUp };

    const Harness::Side eleventh { [&]
                                   {
                                       machine.make (workFolder);

                                       for (int i = 0; i < earlierInstallations; ++i)
                                           updateDatabase (machine.settings);
                                   },
                                   [&] { updateDatabase (machine.settings); }, cleanUp };

    const Harness::Side direct { [&]
                                 {
                                     machine.make (workFolder);
                                     updateDatabase (machine.settings);
                                 },
                                 [&] { copyAndWrite (machine); }, cleanUp };

    const auto medians = Harness::compare ({ first, eleventh, direct }, rounds);

    Table::printRow ("Database stage, first installation", Table::milliseconds (medians[0]),
                     Table::milliseconds (medians[2]) + " (copy, 2 writes)", Table::ratio (medians[0] / medians[2]), "(none)", "-");
    Table::printRow ("Database stage, eleventh installation", Table::milliseconds (medians[1]),
                     Table::milliseconds (medians[2]) + " (copy, 2 writes)", Table::ratio (medians[1] / medians[2]), "(none)", "-");
}
