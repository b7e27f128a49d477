#include "Benchmarks.h"

#include "Harness.h"
#include "ProcessRunner.h"
#include "WindowWatcher.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace
{
    constexpr int startUpRounds = 7;
    constexpr int installRounds = 5;
    constexpr double allowedToPeer = 1.5;
    constexpr double allowedToBareWindow = 1.1;

    const char* const payloadNames[] = { "=(Quibor)=.amxd", "Quibor.vst3", "Quibor_User_Manual_en.pdf" };

    juce::File fromEnvironment (const char* name)
    {
        const auto* value = std::getenv (name);

        if (value == nullptr || *value == 0)
            throw std::runtime_error (std::string (name) + " is not set: run through scripts/bench");

        return juce::File (juce::String::fromUTF8 (value));
    }

    /** Where the programs under test put the three files inside Wine's prefix
        and the home folder that Wine shows as the documents.
    */
    struct WineMachine
    {
        juce::File driveC = fromEnvironment ("WINEPREFIX").getChildFile ("drive_c");
        juce::File home = fromEnvironment ("HOME");
        juce::File roaming = driveC.getChildFile ("users").getChildFile (getpwuid (getuid())->pw_name).getChildFile ("AppData/Roaming");
        juce::File maxFolder = home.getChildFile ("Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect");
        juce::File vst3Folder = driveC.getChildFile ("Program Files/Common Files/VST3");
        juce::File peerFolder = driveC.getChildFile ("quibor-peer");

        std::vector<juce::File> installerTargets() const
        {
            return { maxFolder.getChildFile (payloadNames[0]), vst3Folder.getChildFile (payloadNames[1]),
                     roaming.getChildFile ("Tessarove/Quibor/help").getChildFile (payloadNames[2]) };
        }

        std::vector<juce::File> peerTargets() const
        {
            std::vector<juce::File> targets;

            for (const auto* name : payloadNames)
                targets.push_back (peerFolder.getChildFile (name));

            return targets;
        }

        /** A fresh machine for the installer: the Max folder exists, nothing of the product does. */
        void clean() const
        {
            for (const auto& folder : { roaming.getChildFile ("Tessarove"), driveC.getChildFile ("ProgramData/Tessarove"),
                                        home.getChildFile ("Ableton"), vst3Folder.getChildFile (payloadNames[1]), peerFolder })
                folder.deleteRecursively();

            maxFolder.createDirectory();
        }
    };

    std::vector<juce::int64> sizesOf (const std::vector<juce::File>& files)
    {
        std::vector<juce::int64> sizes;

        for (const auto& file : files)
            sizes.push_back (file.existsAsFile() ? file.getSize() : -1);

        return sizes;
    }

    /** NSIS writes in place, the installer renames whole files over their
        targets: both are done when every file has its full size.
    */
    void waitForFiles (const std::vector<juce::File>& targets, const std::vector<juce::int64>& sizes)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);

        while (sizesOf (targets) != sizes)
        {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error ("the three files were not installed");

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    void pressReturn (Window window)
    {
        ProcessRunner::run ({ "xdotool", "windowfocus", "--sync", std::to_string (window), "key", "Return" });
    }

    /** One program under Wine: started, timed to its first mapped window, its
        peak memory read once the first page is drawn and idle, then ended.
    */
    struct WineProgram
    {
        explicit WineProgram (std::vector<std::string> commandLine) : command (std::move (commandLine)) {}

        std::vector<std::string> command;
        pid_t child = 0;
        Window window = None;
        std::vector<double> peaks;

        void start (WindowWatcher& display)
        {
            child = ProcessRunner::start (command);

            try
            {
                window = display.waitForWindowOf (child);
            }
            catch (const std::exception& e)
            {
                throw std::runtime_error (command[1] + ": " + e.what());
            }
        }

        void recordPeakAndStop()
        {
            ProcessRunner::waitUntilIdle (child);
            peaks.push_back ((double) ProcessRunner::peakResidentMemory (child));
            ProcessRunner::stop (child);
        }

        Harness::Side startUpSide (WindowWatcher& display, const WineMachine& machine)
        {
            return { [&machine] { machine.clean(); }, [this, &display] { start (display); }, [this] { recordPeakAndStop(); } };
        }

        /** Licence page, then the folder or options page, then the key that installs. */
        Harness::Side installSide (WindowWatcher& display, const WineMachine& machine, std::vector<juce::File> targets,
                                   std::vector<juce::int64> sizes)
        {
            return { [this, &display, &machine]
                     {
                         machine.clean();
                         start (display);
                         ProcessRunner::waitUntilIdle (child);
                         pressReturn (window);
                         ProcessRunner::waitUntilIdle (child);
                     },
                     [this, targets, sizes]
                     {
                         pressReturn (window);
                         waitForFiles (targets, sizes);
                     },
                     [this, &machine]
                     {
                         ProcessRunner::waitUntilIdle (child);
                         ProcessRunner::stop (child);
                         machine.clean();
                     } };
        }
    };

    void printStartUpRow (const std::string& peerName, const std::vector<double>& ours, const std::vector<double>& peer, double allowed)
    {
        const auto ratio = Harness::median (ours) / Harness::median (peer);
        Table::printRow ("First page mapped (Wine) vs " + peerName, Table::spread (ours), Table::spread (peer) + " " + peerName,
                         Table::ratio (ratio), "<= " + Table::ratio (allowed), Table::verdict (ratio <= allowed));
    }

    void printMemoryRow (const std::string& peerName, const WineProgram& ours, const WineProgram& peer)
    {
        const auto oursPeak = Harness::median (ours.peaks);
        const auto peerPeak = Harness::median (peer.peaks);
        Table::printRow ("Peak memory, first page (Wine) vs " + peerName, Table::megabytes (oursPeak),
                         Table::megabytes (peerPeak) + " " + peerName, Table::ratio (oursPeak / peerPeak), "", "");
    }

    void printInstallRow (const std::string& peerName, const std::vector<double>& ours, const std::vector<double>& peer)
    {
        Table::printRow ("Install (Wine), key to 3 files vs " + peerName, Table::spread (ours), Table::spread (peer) + " " + peerName,
                         Table::ratio (Harness::median (ours) / Harness::median (peer)), "", "");
    }
}

void runWineBenchmarks (const WinePrograms& programs, const juce::File& payloadFolder)
{
    WindowWatcher display;
    const WineMachine machine;
    // NSIS takes its folder from /D, which must come last and unquoted.
    const auto peerFolder = "/D=C:\\" + machine.peerFolder.getFileName().toStdString();
    WineProgram installer ({ "wine", programs.installer }), bareWindow ({ "wine", programs.bareWindow }),
        nsisZlib ({ "wine", programs.nsisZlib, peerFolder }), nsisLzma ({ "wine", programs.nsisLzma, peerFolder });

    const Harness::Side floor { [&machine] { machine.clean(); },
                                [&programs] {
                                    ProcessRunner::run ({ "wine", programs.emptyProgram });
                                },
                                {} };
    const auto startUp = Harness::measure ({ installer.startUpSide (display, machine), bareWindow.startUpSide (display, machine),
                                             nsisZlib.startUpSide (display, machine), nsisLzma.startUpSide (display, machine), floor },
                                           startUpRounds);

    printStartUpRow ("NSIS zlib", startUp[0], startUp[2], allowedToPeer);
    printStartUpRow ("NSIS LZMA solid", startUp[0], startUp[3], allowedToPeer);
    printStartUpRow ("bare window", startUp[0], startUp[1], allowedToBareWindow);
    Table::printRow ("Wine's floor: empty program, start to exit", "", Table::spread (startUp[4]) + " empty program",
                     Table::ratio (Harness::median (startUp[0]) / Harness::median (startUp[4])), "", "");

    printMemoryRow ("NSIS zlib", installer, nsisZlib);
    printMemoryRow ("NSIS LZMA solid", installer, nsisLzma);
    printMemoryRow ("bare window", installer, bareWindow);

    std::vector<juce::File> payloadFiles;

    for (const auto* name : payloadNames)
        payloadFiles.push_back (payloadFolder.getChildFile (name));

    const auto sizes = sizesOf (payloadFiles);
    const auto install = Harness::measure ({ installer.installSide (display, machine, machine.installerTargets(), sizes),
                                             nsisZlib.installSide (display, machine, machine.peerTargets(), sizes),
                                             nsisLzma.installSide (display, machine, machine.peerTargets(), sizes) },
                                           installRounds);

    printInstallRow ("NSIS zlib", install[0], install[1]);
    printInstallRow ("NSIS LZMA solid", install[0], install[2]);
}
