// Two installers started at once (two clicks on the download) run whole
// installations on one machine side by side.

#include "FaultFixture.h"
#include "FaultHelper.h"
#include "ProductFiles.h"
#include "database/DatabaseTestSupport.h"

#include <ostream>

namespace
{
    struct Rivalry
    {
        const char* name;
        bool ownFolders; // each into folders of its own, or both into the same ones
    };

    void PrintTo (const Rivalry& c, std::ostream* out)
    {
        *out << c.name;
    }

    // Enough installations that the two overlap at every stage; fewer in all
    // than the backups that rotate, so that every backup stays to be counted.
    constexpr int roundsEach = 4;

    class TwoInstallersAtOnce : public FaultRun, public testing::WithParamInterface<Rivalry>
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
        std::unique_ptr<juce::ChildProcess> startInstaller (const InstallSettings& each, const char* name) const
        {
            auto process = std::make_unique<juce::ChildProcess>();
            juce::StringArray command { QUIBOR_FAULT_HELPER, "installs", each.vst3Path, each.maxPath, juce::String (roundsEach) };
            command.addArray (startLineArguments (name));
            EXPECT_TRUE (process->start (command, juce::ChildProcess::wantStdErr));
            return process;
        }

        static std::pair<std::string, std::string> pathsOf (const InstallSettings& each)
        {
            return { each.vst3Path.toStdString(), each.maxPath.toStdString() };
        }
    };
}

TEST_P (TwoInstallersAtOnce, TakeTurnsAndBothSucceed)
{
    ASSERT_TRUE (install());
    ProductFiles (settings).writeEarlierVersions();

    const auto first = installerSettings ("First");
    const auto second = installerSettings ("Second");
    const auto one = startInstaller (first, "First");
    const auto other = startInstaller (second, "Second");
    EXPECT_TRUE (startAll (2)) << "the two installers did not both come to the start";
    ASSERT_TRUE (one->waitForProcessToFinish (120000));
    ASSERT_TRUE (other->waitForProcessToFinish (120000));

    // Neither takes the other's half-written files away, and neither gives up on the database.
    EXPECT_EQ (one->getExitCode(), 0u) << one->readAllProcessOutput();
    EXPECT_EQ (other->getExitCode(), 0u) << other->readAllProcessOutput();

    for (const auto& each : { first, second })
        ProductFiles (each).expectAllNew();

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from (select Name from Settings group by Name having count(*) > 1);"),
               "0");

    // The paths of one installation, never one path of each.
    const auto recorded = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    EXPECT_TRUE (recorded == pathsOf (first) || recorded == pathsOf (second)) << recorded.first << " / " << recorded.second;

    expectBackupsNumberedOnePerInstallation (1 + 2 * roundsEach);
}

INSTANTIATE_TEST_SUITE_P (Faults, TwoInstallersAtOnce,
                          testing::ValuesIn (std::vector<Rivalry> { { "IntoTheSameFolders", false }, { "IntoFoldersOfTheirOwn", true } }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
