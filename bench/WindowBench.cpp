#include "Benchmarks.h"

#include "Harness.h"
#include "ProcessRunner.h"
#include "WindowWatcher.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace
{
    constexpr int startUpRounds = 9;
    constexpr int memoryRounds = 3;
    constexpr long allowedExtraMemory = 16L * 1024 * 1024;

    // Where the wizard's Next and Finish buttons sit in its window.
    constexpr int nextX = 448, nextY = 462;

    /** A fresh simulated Windows root and home folder for one start. */
    struct Sandbox
    {
        juce::File root;

        void make (const juce::File& parent)
        {
            root = parent.getNonexistentChildFile ("sandbox", {}, false);
            root.getChildFile ("home").createDirectory();
            setenv ("QUIBOR_WINDOWS_ROOT", root.getChildFile ("windows").getFullPathName().toRawUTF8(), 1);
            setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
        }

        juce::File installedMarker() const
        {
            return root.getChildFile ("windows/AppData/Roaming/Tessarove/Quibor/data/last_backup_no.val");
        }

        void remove() const { root.deleteRecursively(); }
    };

    /** Clicks once the page before has been drawn and waits for input. */
    void clickNext (Window window, pid_t child)
    {
        ProcessRunner::waitUntilIdle (child);
        ProcessRunner::run (
            { "xdotool", "mousemove", "--window", std::to_string (window), std::to_string (nextX), std::to_string (nextY), "click", "1" });
    }

    void waitForInstallation (const Sandbox& sandbox)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);

        while (! sandbox.installedMarker().existsAsFile())
        {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error ("the wizard's installation did not finish");

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    /** Licence page, options page, Install: the defaults of a fresh machine,
        whose Max folder exists before the wizard looks for it.
    */
    long peakMemory (WindowWatcher& display, const std::string& program, const juce::File& workFolder, bool install)
    {
        Sandbox sandbox;
        sandbox.make (workFolder);
        sandbox.root.getChildFile ("windows/Documents/Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect").createDirectory();
        const auto child = ProcessRunner::start ({ program });
        const auto window = display.waitForWindowOf (child);

        if (install)
        {
            clickNext (window, child);
            clickNext (window, child);
            waitForInstallation (sandbox);
        }

        ProcessRunner::waitUntilIdle (child);
        const auto peak = ProcessRunner::peakResidentMemory (child);
        display.closeAndFinish (window, child);
        sandbox.remove();
        return peak;
    }

    Harness::Side startUpSide (WindowWatcher& display, const std::string& program, const juce::File& workFolder, Sandbox& sandbox,
                               pid_t& child, Window& window)
    {
        return { [&] { sandbox.make (workFolder); },
                 [&, program]
                 {
                     child = ProcessRunner::start ({ program });
                     window = display.waitForWindowOf (child);
                 },
                 [&]
                 {
                     display.closeAndFinish (window, child);
                     sandbox.remove();
                 } };
    }
}

void runWindowBenchmarks (const std::string& installer, const std::string& minimalWindow, const juce::File& workFolder)
{
    WindowWatcher display;
    Sandbox sandbox;
    pid_t child = 0;
    Window window = None;

    const auto startUp = Harness::compare ({ startUpSide (display, installer, workFolder, sandbox, child, window),
                                             startUpSide (display, minimalWindow, workFolder, sandbox, child, window) },
                                           startUpRounds);
    const auto startUpRatio = startUp[0] / startUp[1];
    Table::printRow ("Start-up to mapped window (Xvfb)", Table::milliseconds (startUp[0]),
                     Table::milliseconds (startUp[1]) + " (minimal window)", Table::ratio (startUpRatio), "<= x 1.30",
                     Table::verdict (startUpRatio <= 1.3));

    std::vector<double> installerPeaks, minimalPeaks;

    for (int round = 0; round < memoryRounds; ++round)
    {
        installerPeaks.push_back ((double) peakMemory (display, installer, workFolder, true));
        minimalPeaks.push_back ((double) peakMemory (display, minimalWindow, workFolder, false));
    }

    const auto installerPeak = Harness::median (installerPeaks);
    const auto minimalPeak = Harness::median (minimalPeaks);
    Table::printRow ("Peak memory, whole installation", Table::megabytes (installerPeak),
                     Table::megabytes (minimalPeak) + " (minimal window)", "+ " + Table::megabytes (installerPeak - minimalPeak),
                     "<= + 16 MB", Table::verdict (installerPeak - minimalPeak <= (double) allowedExtraMemory));
}
