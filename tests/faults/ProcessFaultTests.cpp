#include "FaultFixture.h"
#include "FaultHelper.h"
#include "database/DatabaseTestSupport.h"

#include <ostream>

std::unique_ptr<juce::ChildProcess> startHelper (const juce::StringArray& arguments)
{
    auto process = std::make_unique<juce::ChildProcess>();
    juce::StringArray command { QUIBOR_FAULT_HELPER };
    command.addArray (arguments);
    EXPECT_TRUE (process->start (command, 0));
    return process;
}

int runHelper (const juce::StringArray& arguments)
{
    const auto process = startHelper (arguments);
    return process->waitForProcessToFinish (60000) ? (int) process->getExitCode() : -1;
}

namespace
{
    struct Interruption
    {
        const char* failpoint;
        bool installedBefore;
    };

    void PrintTo (const Interruption& c, std::ostream* out)
    {
        *out << c.failpoint << (c.installedBefore ? " over an installation" : " on a clean profile");
    }

    class InterruptedInstallation : public FaultRun,
                                    public testing::WithParamInterface<Interruption>
    {
    };
}

TEST_P (InterruptedInstallation, ASecondRunCompletesIt)
{
    const auto& c = GetParam();

    if (c.installedBefore)
    {
        ASSERT_EQ (runHelper ({ "install", "none" }), 0);
    }

    ASSERT_EQ (runHelper ({ "install", c.failpoint }), failpointExitCode);
    ASSERT_EQ (runHelper ({ "install", "none" }), 0);

    EXPECT_EQ (maxFolder.getChildFile ("=(Quibor)=.amxd").getSize(), 233854);
    EXPECT_EQ (juce::File (settings.vst3Path).getChildFile ("Quibor.vst3").getSize(), 6379520);
    EXPECT_EQ (userRoot().getChildFile ("help/Quibor_User_Manual_en.pdf").getSize(), 475816);

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (setting ("install_path_plugin"), settings.vst3Path.toStdString());
    EXPECT_EQ (setting ("install_path_max"), settings.maxPath.toStdString());
    EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from (select Name from Settings group by Name having count(*) > 1);"), "0");
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, InterruptedInstallation,
                          testing::ValuesIn (std::vector<Interruption> {
                              { "after the device", false },
                              { "after the plug-in", false },
                              { "during the backup", false },
                              { "inside the transaction", false },
                              { "after the device", true },
                              { "after the plug-in", true },
                              { "during the backup", true },
                              { "inside the transaction", true } }),
                          [] (const auto& info)
                          {
                              return juce::String (info.param.failpoint).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString()
                                     + (info.param.installedBefore ? "OverAnInstallation" : "OnACleanProfile");
                          });

TEST_F (FaultRun, TwoInstallersRecordingAtOnceLeaveSoundDatabaseAndBackups)
{
    ASSERT_TRUE (install());

    const auto first = std::make_pair (scratch.getChildFile ("First/VST3"), scratch.getChildFile ("First/Max"));
    const auto second = std::make_pair (scratch.getChildFile ("Second/VST3"), scratch.getChildFile ("Second/Max"));
    const auto one = startHelper ({ "database", first.first.getFullPathName(), first.second.getFullPathName(), "10" });
    const auto other = startHelper ({ "database", second.first.getFullPathName(), second.second.getFullPathName(), "10" });

    ASSERT_TRUE (one->waitForProcessToFinish (60000));
    ASSERT_TRUE (other->waitForProcessToFinish (60000));
    EXPECT_EQ (one->getExitCode(), 0u);
    EXPECT_EQ (other->getExitCode(), 0u);

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from (select Name from Settings group by Name having count(*) > 1);"), "0");

    const auto recorded = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    const auto pairOf = [] (const auto& folders)
    {
        return std::make_pair (folders.first.getFullPathName().toStdString(), folders.second.getFullPathName().toStdString());
    };
    EXPECT_TRUE (recorded == pairOf (first) || recorded == pairOf (second)) << recorded.first << " / " << recorded.second;
    expectBackupsSound();
}

namespace
{
    struct FullDiskCase
    {
        const char* name;
        bool manualRemovedFirst;
        juce::int64 roomLeft;
        bool succeeds;
    };

    void PrintTo (const FullDiskCase& c, std::ostream* out) { *out << c.name; }

    /** The data tree on a small file system of its own, which the test fills. */
    class FullDisk : public FaultRun,
                     public testing::WithParamInterface<FullDiskCase>
    {
    protected:
        void SetUp() override
        {
            FaultRun::SetUp();
            ASSERT_TRUE (userRoot().createDirectory().wasOk());
            mounted = runCommand ({ "mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", userRoot().getFullPathName() });

            if (! mounted)
                GTEST_SKIP() << "a small file system can only be mounted by root";
        }

        void TearDown() override
        {
            if (mounted)
            {
                EXPECT_TRUE (runCommand ({ "umount", userRoot().getFullPathName() }));
            }

            FaultRun::TearDown();
        }

        /** Fills the file system and then gives back the bytes asked for. */
        void fillLeaving (juce::int64 bytes)
        {
            const auto filler = userRoot().getChildFile ("filler");
            juce::FileOutputStream out (filler, 0);
            ASSERT_TRUE (out.openedOk());
            const juce::HeapBlock<char> chunk (4096, true);

            while (out.write (chunk, 4096) && out.getStatus().wasOk())
            {
            }

            ASSERT_TRUE (out.setPosition (juce::jmax (juce::int64 (0), out.getPosition() - bytes)));
            ASSERT_TRUE (out.truncate().wasOk());
        }

    private:
        static bool runCommand (const juce::StringArray& command)
        {
            juce::ChildProcess process;
            return process.start (command, 0) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
        }

        bool mounted = false;
    };
}

TEST_P (FullDisk, TheFailureIsToldAndTheDatabaseKept)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());
    const auto manual = userRoot().getChildFile ("help/Quibor_User_Manual_en.pdf");
    const auto databaseBefore = readBytes (database());

    if (c.manualRemovedFirst)
    {
        ASSERT_TRUE (manual.deleteFile());
    }

    chooseOtherFolders();
    fillLeaving (c.roomLeft);

    EXPECT_EQ (install(), c.succeeds);

    if (c.succeeds)
    {
        EXPECT_EQ (manual.getSize(), 475816);
    }
    else
    {
        EXPECT_TRUE (settings.errorMessage.startsWith ("Couldn't copy new file:\n" + manual.getFullPathName())) << settings.errorMessage;
    }

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    const auto paths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    EXPECT_TRUE (readBytes (database()) == databaseBefore
                 || paths == std::make_pair (settings.vst3Path.toStdString(), settings.maxPath.toStdString()))
        << paths.first << " / " << paths.second;
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, FullDisk,
                          testing::ValuesIn (std::vector<FullDiskCase> {
                              { "NoRoomForTheManual", true, 0, false },
                              { "NoRoomForTheBackup", false, 0, true },
                              { "RoomForPartOfABackup", false, 12000, true },
                              { "RoomForOneBackupOnly", false, 40000, true },
                              { "RoomForTwoBackups", false, 90000, true } }),
                          [] (const auto& info) { return std::string (info.param.name); });
