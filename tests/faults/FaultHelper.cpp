// Runs the installer's stages in a process of its own, so that tests can end
// it abruptly or run several at once against one sandbox (the known folders
// come from the environment the test hands down).
//
//   quibor_fault_helper install <failpoint> [<how many times it is passed first>]
//   quibor_fault_helper quit <failpoint>
//   quibor_fault_helper database <vst3 folder> <Max folder> <rounds> [<ready file> <go file>]
//   quibor_fault_helper installs <vst3 folder> <Max folder> <rounds> [<ready file> <go file>]
//   quibor_fault_helper hold <file> <way> <ready file> <go file> <milliseconds> <released file>
//   quibor_fault_helper fail <failpoint> [<how many times it is passed first>]
//   quibor_fault_helper pause <failpoint> <ready file> <go file>
//   quibor_fault_helper stall <failpoint> <ready file> <go file>
//
// "install" ends the process abruptly at the failpoint; "quit" asks the
// application to quit there, as the window's close button does, and ends
// with quitHonouredExitCode if it agreed. "installs" runs whole
// installations into the folders and ends with 0 when each put the files in
// place and recorded the paths, 1 when the files failed (the reason on the
// standard error), notRecordedExitCode when the paths were not recorded.
// Given the two files, it first writes the one and waits for the other, so
// that helpers started one after another install at the same time;
// notStartedExitCode when the word to start never came. "hold" holds the
// file in the way HeldFile names ("open", "loaded", "sharing"), writes the
// ready file, lets go the time after the go file appears and then writes
// the released file; 0 when it could hold the file. "fail" runs an
// installation that fails at the failpoint, as a full disk or a file taken
// meanwhile makes it fail, and ends with the installation's status. "pause"
// runs a whole installation that writes the ready file at the failpoint and
// goes on once the go file appears, so that a test can change the folders
// meanwhile, as another program would; it prints the installation's error
// message and ends with 0 when it succeeded, 1 when it failed,
// notStartedExitCode when the word to go on never came. "stall" does the
// same, but fails at the failpoint once told to go on, as "fail" does.

#include "FaultHelper.h"
#include "app/InstallingScope.h"
#include "app/QUIBOR_InstallerApplication.h"
#include "install/InstallLocations.h"
#include "install/InstallSettings.h"
#include "install/InstallationRun.h"
#include "support/HeldFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace
{
    enum class AtFailpoint
    {
        end,
        quit,
        fail,
        wait,
        waitThenFail
    };

    juce::String chosenFailpoint;
    int passesBeforeFailing = 0;
    AtFailpoint atFailpoint = AtFailpoint::end;
    juce::File readyAtFailpoint;
    juce::File goOnFromFailpoint;

    // As a full disk or a file taken meanwhile makes a step fail.
    [[noreturn]] void failAt (const char* name)
    {
        throw std::runtime_error (std::string ("A failure ") + name + ".");
    }

    void askToQuit()
    {
        juce::JUCEApplicationBase::getInstance()->systemRequestedQuit();

        if (juce::MessageManager::getInstance()->hasStopMessageBeenSent())
            std::_Exit (quitHonouredExitCode);
    }

    int install()
    {
        InstallSettings settings;
        initDefaults (settings);

        const auto installed = runInstallation (settings, InstallingScope::around);
        std::cout << settings.errorMessage << std::flush;
        return installed ? 0 : 1;
    }

    /** The wizard's defaults, with the two folders of the command line. */
    InstallSettings settingsFor (const juce::String& vst3Path, const juce::String& maxPath)
    {
        InstallSettings settings;
        initDefaults (settings);
        settings.vst3Path = vst3Path;
        settings.maxPath = maxPath;
        return settings;
    }

    bool waitForTheStart (const juce::File& readyFile, const juce::File& goFile)
    {
        return readyFile.create().wasOk() && waitAtTheStartLine ([&goFile] { return goFile.exists(); });
    }

    int installInto (const juce::String& vst3Path, const juce::String& maxPath, int rounds)
    {
        auto settings = settingsFor (vst3Path, maxPath);

        for (int i = 0; i < rounds; ++i)
        {
            if (! placeProductFiles (settings))
            {
                std::cerr << settings.errorMessage << std::endl;
                return 1;
            }

            if (! updateDatabase (settings))
                return notRecordedExitCode;
        }

        return 0;
    }

    int recordPaths (const juce::String& vst3Path, const juce::String& maxPath, int rounds)
    {
        auto settings = settingsFor (vst3Path, maxPath);

        for (int i = 0; i < rounds; ++i)
            if (! updateDatabase (settings))
                return notRecordedExitCode;

        return 0;
    }

    struct HoldSteps
    {
        juce::File readyFile;
        juce::File goFile;
        int milliseconds;
        juce::File releasedFile;
    };

    bool holdUntilTimeIsUp (const juce::File& file, HeldFile::Way way, const HoldSteps& times)
    {
        const HeldFile held (file, way);

        if (! held.isHolding() || ! waitForTheStart (times.readyFile, times.goFile))
            return false;

        juce::Thread::sleep (times.milliseconds);
        return true;
    }

    // The released file's time stamp is the earliest a file written after
    // the hold may carry.
    int holdFor (const juce::File& file, HeldFile::Way way, const HoldSteps& times)
    {
        if (! holdUntilTimeIsUp (file, way, times))
            return 1;

        return times.releasedFile.replaceWithText ("released") ? 0 : 1;
    }

    /** Whether the helper may begin: at once, or once told at the start line its arguments name. */
    bool startAllowed (const juce::StringArray& args)
    {
        return args.size() == 4 || waitForTheStart (juce::File (args[4]), juce::File (args[5]));
    }
}

void failpoint (const char* name)
{
    if (chosenFailpoint != name || passesBeforeFailing-- > 0)
        return;

    switch (atFailpoint)
    {
        case AtFailpoint::quit: askToQuit(); break;
        case AtFailpoint::fail: failAt (name);
        case AtFailpoint::wait:
        case AtFailpoint::waitThenFail:
            if (! waitForTheStart (readyAtFailpoint, goOnFromFailpoint))
                std::_Exit (notStartedExitCode);

            if (atFailpoint == AtFailpoint::waitThenFail)
                failAt (name);

            break;
        case AtFailpoint::end: std::_Exit (failpointExitCode);
    }
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::StringArray args (argv + 1, argc - 1);

    if ((args.size() == 2 || args.size() == 3) && (args[0] == "install" || args[0] == "fail"))
    {
        chosenFailpoint = args[1];
        passesBeforeFailing = args[2].getIntValue();
        atFailpoint = args[0] == "fail" ? AtFailpoint::fail : AtFailpoint::end;
        return install();
    }

    if (args.size() == 4 && (args[0] == "pause" || args[0] == "stall"))
    {
        chosenFailpoint = args[1];
        atFailpoint = args[0] == "pause" ? AtFailpoint::wait : AtFailpoint::waitThenFail;
        readyAtFailpoint = juce::File (args[2]);
        goOnFromFailpoint = juce::File (args[3]);
        return install();
    }

    if (args.size() == 2 && args[0] == "quit")
    {
        const QUIBOR_InstallerApplication application;
        chosenFailpoint = args[1];
        atFailpoint = AtFailpoint::quit;
        return install();
    }

    if ((args.size() == 4 || args.size() == 6) && (args[0] == "database" || args[0] == "installs"))
    {
        if (! startAllowed (args))
            return notStartedExitCode;

        const auto run = args[0] == "database" ? recordPaths : installInto;
        return run (args[1], args[2], args[3].getIntValue());
    }

    if (args.size() == 7 && args[0] == "hold")
        return holdFor (juce::File (args[1]), HeldFile::wayNamed (args[2]),
                        { juce::File (args[3]), juce::File (args[4]), args[5].getIntValue(), juce::File (args[6]) });

    return 2;
}
