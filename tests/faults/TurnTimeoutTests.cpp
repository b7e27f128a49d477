// An installer that never lets go of its turn, as a hung one would.
//
// Natively only: on Windows the turn belongs to the whole machine, and holding
// it for the whole wait would stall the test programs that run beside this one.

#include "FaultFixture.h"
#include "install/InstallationRun.h"
#include "install/InstallerTurn.h"

#include <atomic>
#include <thread>

namespace
{
    /** Another installer's turn, held on a thread of its own until the object goes. */
    class RivalTurn
    {
    public:
        RivalTurn() { taken.wait (-1); }

        ~RivalTurn()
        {
            release.signal();
            thread.join();
        }

        bool isHeld() const { return held; }

    private:
        juce::WaitableEvent taken, release;
        std::atomic<bool> held { false };
        // Last, so that it starts once the events exist.
        std::thread thread { [this]
                             {
                                 const InstallerTurn turn;
                                 held = turn.isOurs();
                                 taken.signal();
                                 release.wait (-1);
                             } };
    };
}

// A rival that never lets go: the run waits its whole time, then tells its
// user why it stopped, with nothing of it on disk.
TEST_F (FaultRun, AnInstallerThatKeepsItsTurnPastTheWaitStopsTheOther)
{
    auto rival = std::make_unique<RivalTurn>();
    ASSERT_TRUE (rival->isHeld());

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto installed = install();
    const auto waited = juce::Time::getMillisecondCounterHiRes() - start;
    rival.reset();

    EXPECT_FALSE (installed);
    EXPECT_EQ (settings.errorMessage, InstallerTurn::otherInstallerText);
    EXPECT_GE (waited, InstallerTurn::waitMilliseconds * 0.95);
    EXPECT_EQ (maxFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (juce::File (settings.vst3Path).getChildFile ("Quibor.vst3").exists());
    EXPECT_FALSE (database().exists());
}

// The database stage waits as long, then records nothing, not even a backup,
// and says so in the log; the files of the run are in place already.
TEST_F (FaultRun, ADatabaseStageThatWaitsPastTheRivalsTurnRecordsNothing)
{
    ASSERT_TRUE (install());
    const auto dataTree = userRoot().getChildFile ("data");
    const auto before = contentsOf (dataTree);
    chooseOtherFolders();

    auto rival = std::make_unique<RivalTurn>();
    ASSERT_TRUE (rival->isHeld());
    const auto recorded = updateDatabase (settings);
    rival.reset();

    EXPECT_FALSE (recorded);
    EXPECT_TRUE (contentsOf (dataTree) == before);
    const auto log = logFile().loadFileAsString();
    EXPECT_TRUE (log.contains ("another installer kept the settings database")) << log;
}
