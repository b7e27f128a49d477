// Two installers started at once (two clicks on the download) run whole
// installations on one machine side by side.

#include "FaultFixture.h"
#include "FaultHelper.h"
#include "ProductFiles.h"
#include "database/DatabaseTestSupport.h"
#include "install/InstallerTurn.h"

#include <atomic>
#include <ostream>
#include <thread>

namespace
{
    struct Rivalry
    {
        const char* name;
        bool ownFolders; // each into folders of its own, or both into the same ones
    };

    void PrintTo (const Rivalry& c, std::ostream* out) { *out << c.name; }

    // Enough installations that the two overlap at every stage; fewer in all
    // than the backups that rotate, so that every backup stays to be counted.
    constexpr int roundsEach = 4;

    /** Another installer's turn, held on a thread of its own (Windows lets
        the thread that holds it in again) until the object goes. */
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

    class TwoInstallersAtOnce : public FaultRun,
                                public testing::WithParamInterface<Rivalry>
    {
    protected:
        /** The record of one installer: the fixture's folders, or folders of its own. */
        InstallSettings installerSettings (const char* ownName)
        {
            auto each = settings;

            if (GetParam().ownFolders)
            {
                const auto vst3 = juce::File (settings.vst3Path).getChildFile (ownName);
                const auto max = scratch.getChildFile (ownName).getChildFile ("Max MIDI Effect");
                EXPECT_TRUE (vst3.createDirectory().wasOk());
                EXPECT_TRUE (max.createDirectory().wasOk());
                each.vst3Path = vst3.getFullPathName();
                each.maxPath = max.getFullPathName();
            }

            return each;
        }

        /** Its error output is kept: it tells why an installation failed. */
        static std::unique_ptr<juce::ChildProcess> startInstaller (const InstallSettings& each)
        {
            auto process = std::make_unique<juce::ChildProcess>();
            EXPECT_TRUE (process->start ({ QUIBOR_FAULT_HELPER, "installs", each.vst3Path, each.maxPath, juce::String (roundsEach) },
                                         juce::ChildProcess::wantStdErr));
            return process;
        }

        static std::pair<std::string, std::string> pathsOf (const InstallSettings& each)
        {
            return { each.vst3Path.toStdString(), each.maxPath.toStdString() };
        }

        /** The backups are numbered 1 to the count of installations, none
            missing, none taken twice, each sound; the number file names the last.
        */
        static void expectBackupsNumberedOnePerInstallation (int installations)
        {
            const auto folder = userRoot().getChildFile ("data/backup");
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), installations);

            for (int number = 1; number <= installations; ++number)
                EXPECT_TRUE (sqlitecheck::integrityOk (backup (number))) << "Quibor_" << number << ".bak";

            EXPECT_EQ (readBytes (numberFile()), std::to_string (installations));
        }
    };
}

TEST_P (TwoInstallersAtOnce, TakeTurnsAndBothSucceed)
{
    ASSERT_TRUE (install());
    ProductFiles (settings).writeEarlierVersions();

    const auto first = installerSettings ("First");
    const auto second = installerSettings ("Second");
    const auto one = startInstaller (first);
    const auto other = startInstaller (second);
    ASSERT_TRUE (one->waitForProcessToFinish (120000));
    ASSERT_TRUE (other->waitForProcessToFinish (120000));

    // Neither takes the other's half-written files away, and neither gives up on the database.
    EXPECT_EQ (one->getExitCode(), 0u) << one->readAllProcessOutput();
    EXPECT_EQ (other->getExitCode(), 0u) << other->readAllProcessOutput();

    for (const auto& each : { first, second })
        ProductFiles (each).expectAllNew();

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from (select Name from Settings group by Name having count(*) > 1);"), "0");

    // The paths of one installation, never one path of each.
    const auto recorded = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    EXPECT_TRUE (recorded == pathsOf (first) || recorded == pathsOf (second)) << recorded.first << " / " << recorded.second;

    expectBackupsNumberedOnePerInstallation (1 + 2 * roundsEach);
}

INSTANTIATE_TEST_SUITE_P (Faults, TwoInstallersAtOnce,
                          testing::ValuesIn (std::vector<Rivalry> {
                              { "IntoTheSameFolders", false },
                              { "IntoFoldersOfTheirOwn", true } }),
                          [] (const auto& info) { return std::string (info.param.name); });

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
