#include "FaultFixture.h"
#include "FaultHelper.h"
#include "ProductFiles.h"
#include "database/DatabaseTestSupport.h"
#include "platform/EarlierCopies.h"

#include <ostream>

namespace
{
    struct Interruption
    {
        const char* failpoint;
        bool installedBefore;
        // How many times the run passes the failpoint before it is killed there.
        int passes = 0;
    };

    void PrintTo (const Interruption& c, std::ostream* out)
    {
        *out << c.failpoint << " #" << c.passes + 1 << (c.installedBefore ? " over an installation" : " on a clean profile");
    }

    class InterruptedInstallation : public FaultRun, public testing::WithParamInterface<Interruption>
    {};
}

TEST_P (InterruptedInstallation, ASecondRunCompletesIt)
{
    const auto& c = GetParam();

    const ProductFiles files (settings);

    if (c.installedBefore)
    {
        ASSERT_EQ (runHelper ({ "install", "none" }), 0);
        files.writeEarlierVersions();
    }

    ASSERT_EQ (runHelper ({ "install", c.failpoint, juce::String (c.passes) }), failpointExitCode);
    files.expectEachWhole (! c.installedBefore);

    ASSERT_EQ (runHelper ({ "install", "none" }), 0);
    files.expectAllNew();

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (setting ("install_path_plugin"), settings.vst3Path.toStdString());
    EXPECT_EQ (setting ("install_path_max"), settings.maxPath.toStdString());
    EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from (select Name from Settings group by Name having count(*) > 1);"),
               "0");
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
                              { "inside the transaction", true },
                              // Each new file complete under its temporary name, not yet moved over the old one.
                              { "before a file is put in place", true, 0 },
                              { "before a file is put in place", true, 1 },
                              { "before a file is put in place", true, 2 } }),
                          [] (const auto& testCase)
                          {
                              return juce::String (testCase.param.failpoint).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString()
                                     + std::to_string (testCase.param.passes + 1)
                                     + (testCase.param.installedBefore ? "OverAnInstallation" : "OnACleanProfile");
                          });

// Killed between moving the earlier plug-in aside and putting the new one in
// its place, a run leaves no plug-in under its name; the next run, even one
// that then fails, puts the earlier copy back first.
TEST_F (FaultRun, AFileMovedAsideByAKilledRunIsPutBackByTheNext)
{
    ASSERT_TRUE (install());
    const ProductFiles files (settings);
    files.writeEarlierVersions();

    ASSERT_EQ (runHelper ({ "install", "after the earlier copy is moved aside", "1" }), failpointExitCode);
    ASSERT_FALSE (files.plugIn.exists());

    ASSERT_EQ (runHelper ({ "fail", "before a file is put in place", "0" }), 1);
    EXPECT_TRUE (readBytes (files.plugIn) == "earlier version of Quibor.vst3");

    for (const auto& sibling : files.plugIn.getParentDirectory().findChildFiles (juce::File::findFiles, false))
        EXPECT_FALSE (EarlierCopies::isEarlierCopyOf (sibling, files.plugIn)) << sibling.getFullPathName();
}

namespace
{
    struct QuitRequest
    {
        const char* failpoint;
        bool honoured;
    };

    void PrintTo (const QuitRequest& c, std::ostream* out)
    {
        *out << c.failpoint;
    }

    class QuitRequestDuringTheRun : public FaultRun, public testing::WithParamInterface<QuitRequest>
    {};
}

// The window's close button asks the application to quit; while the product
// files are written and Max's cache is cleared it must say no, and the run
// goes on to its end.
TEST_P (QuitRequestDuringTheRun, IsRefusedWhileTheFilesAreWritten)
{
    const auto& c = GetParam();
    const auto exitCode = runHelper ({ "quit", c.failpoint });

    if (c.honoured)
    {
        EXPECT_EQ (exitCode, quitHonouredExitCode);
    }
    else
    {
        EXPECT_EQ (exitCode, 0);
        ProductFiles (settings).expectAllNew();
        EXPECT_EQ (setting ("install_path_max"), settings.maxPath.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P (Faults, QuitRequestDuringTheRun,
                          testing::ValuesIn (std::vector<QuitRequest> {
                              { "after the device", false },
                              { "after the plug-in", false },
                              { "after Max's cache", false },
                              // Past the file stage a quit is honoured: the hook does reach the application.
                              { "inside the transaction", true } }),
                          [] (const auto& testCase)
                          {
                              return juce::String (testCase.param.failpoint)
                                  .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                  .toStdString();
                          });

TEST_F (FaultRun, TwoInstallersWritingTheFilesAtOnceLeaveEachFileWhole)
{
    ASSERT_TRUE (install());
    const ProductFiles files (settings);
    files.writeEarlierVersions();

    const auto one = startHelper ({ "install", "none" });
    const auto other = startHelper ({ "install", "none" });
    ASSERT_TRUE (one->waitForProcessToFinish (60000));
    ASSERT_TRUE (other->waitForProcessToFinish (60000));

    // Whatever either reports, neither may leave a file cut short or made of
    // both (that they take turns and both succeed is TwoInstallersAtOnce's).
    EXPECT_LE (one->getExitCode(), 1u);
    EXPECT_LE (other->getExitCode(), 1u);
    EXPECT_TRUE (one->getExitCode() == 0 || other->getExitCode() == 0);
    files.expectEachWhole();
    files.expectNoTemporaryFiles();
    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
}

TEST_F (FaultRun, TwoInstallersRecordingAtOnceBothRecordAndEachTakesItsOwnBackups)
{
    ASSERT_TRUE (install());

    // Fewer rounds in all than the backups that rotate, so that every backup stays to be counted.
    constexpr int roundsEach = 4;
    const auto first = std::make_pair (scratch.getChildFile ("First/VST3"), scratch.getChildFile ("First/Max"));
    const auto second = std::make_pair (scratch.getChildFile ("Second/VST3"), scratch.getChildFile ("Second/Max"));
    const auto startRecording = [this] (const auto& folders, const char* name)
    {
        juce::StringArray arguments { "database", folders.first.getFullPathName(), folders.second.getFullPathName(),
                                      juce::String (roundsEach) };
        arguments.addArray (startLineArguments (name));
        return startHelper (arguments);
    };
    const auto one = startRecording (first, "First");
    const auto other = startRecording (second, "Second");
    EXPECT_TRUE (startAll (2)) << "the two helpers did not both come to the start";

    ASSERT_TRUE (one->waitForProcessToFinish (60000));
    ASSERT_TRUE (other->waitForProcessToFinish (60000));
    EXPECT_EQ (one->getExitCode(), 0u);
    EXPECT_EQ (other->getExitCode(), 0u);

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from (select Name from Settings group by Name having count(*) > 1);"),
               "0");

    const auto recorded = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    const auto pairOf = [] (const auto& folders)
    { return std::make_pair (folders.first.getFullPathName().toStdString(), folders.second.getFullPathName().toStdString()); };
    EXPECT_TRUE (recorded == pairOf (first) || recorded == pairOf (second)) << recorded.first << " / " << recorded.second;
    expectBackupsNumberedOnePerInstallation (1 + 2 * roundsEach);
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

    void PrintTo (const FullDiskCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    /** The data tree on a small file system of its own, which the test fills. */
    class FullDisk : public FaultRun, public testing::WithParamInterface<FullDiskCase>
    {
    protected:
        void SetUp() override
        {
            FaultRun::SetUp();
            ASSERT_TRUE (userRoot().createDirectory().wasOk());
            if (! mayMount())
                GTEST_SKIP() << "a small file system can only be mounted with the right to mount (CAP_SYS_ADMIN)";

            mounted = runCommand ({ "mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", userRoot().getFullPathName() });
            ASSERT_TRUE (mounted) << "the small file system could not be mounted";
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
        /** Whether the process has the system's right to mount file systems. */
        static bool mayMount()
        {
            constexpr juce::uint64 sysAdmin = juce::uint64 (1) << 21;
            const auto status = juce::File ("/proc/self/status").loadFileAsString();
            const auto effective = status.fromFirstOccurrenceOf ("CapEff:", false, false).upToFirstOccurrenceOf ("\n", false, false);
            return (juce::uint64 (effective.trim().getHexValue64()) & sysAdmin) != 0;
        }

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

    const auto manualBefore = readBytes (manual);

    chooseOtherFolders();
    // A run that is to succeed writes the manual first: room for it comes on top.
    const juce::int64 manualOnDisk = (475816 + 4095) / 4096 * 4096;
    fillLeaving (c.roomLeft + (c.succeeds ? manualOnDisk : 0));

    EXPECT_EQ (install(), c.succeeds);

    if (c.succeeds)
    {
        EXPECT_EQ (manual.getSize(), 475816);
    }
    else
    {
        // The reason's first line stays as it was; the system's words say the disk is full.
        const auto expected = "Couldn't copy new file:\n" + manual.getFullPathName() + "\n\nReason:\nFailed to write\n";
        EXPECT_TRUE (settings.errorMessage.startsWith (expected)) << settings.errorMessage;
        EXPECT_TRUE (settings.errorMessage.fromFirstOccurrenceOf ("Failed to write\n", false, false).isNotEmpty()) << settings.errorMessage;
    }

    const ProductFiles files (settings);

    if (c.succeeds)
    {
        files.expectEachWhole();
    }
    else
    {
        // The manual of the earlier installation is kept whole, and where
        // there was none, none is left; the device and the plug-in written
        // into the other folders before the manual failed are taken away again.
        EXPECT_EQ (manual.exists(), ! c.manualRemovedFirst);
        EXPECT_TRUE (readBytes (manual) == manualBefore) << readBytes (manual).size() << " bytes";
        EXPECT_FALSE (files.device.exists());
        EXPECT_FALSE (files.plugIn.exists());
    }

    files.expectNoTemporaryFiles();

    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    const auto paths = std::make_pair (setting ("install_path_plugin"), setting ("install_path_max"));
    EXPECT_TRUE (readBytes (database()) == databaseBefore
                 || paths == std::make_pair (settings.vst3Path.toStdString(), settings.maxPath.toStdString()))
        << paths.first << " / " << paths.second;
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, FullDisk,
                          testing::ValuesIn (std::vector<FullDiskCase> { { "NoRoomForTheManual", true, 0, false },
                                                                         { "NoRoomToReplaceTheManual", false, 0, false },
                                                                         { "NoRoomForTheBackup", true, 0, true },
                                                                         { "RoomForPartOfABackup", true, 12000, true },
                                                                         { "RoomForOneBackupOnly", true, 40000, true },
                                                                         { "RoomForTwoBackups", true, 90000, true } }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
