#include "FaultFixture.h"
#include "FaultHelper.h"
#include "database/DatabaseTestSupport.h"

#include <ostream>

namespace
{
    struct KillCase
    {
        const char* failpoint;
        const char* leftover; // what the killed run wrote beside its target: a pattern under the data root
        const char* number; // the number file after the next run
    };

    void PrintTo (const KillCase& c, std::ostream* out)
    {
        *out << c.failpoint;
    }

    class KilledWhileWritingBeside : public FaultRun, public testing::WithParamInterface<KillCase>
    {};
}

TEST_P (KilledWhileWritingBeside, TheNextRunRemovesWhatWasLeftAndCountsOn)
{
    const auto& c = GetParam();
    const auto pattern = userRoot().getChildFile (c.leftover);
    const auto leftovers = [&pattern]
    { return pattern.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, pattern.getFileName()).size(); };
    ASSERT_EQ (runHelper ({ "install", "none" }), 0);

    ASSERT_EQ (runHelper ({ "install", c.failpoint }), failpointExitCode);
    EXPECT_EQ (leftovers(), 1);
    EXPECT_EQ (readBytes (numberFile()), "1");

    ASSERT_EQ (runHelper ({ "install", "none" }), 0);
    EXPECT_EQ (leftovers(), 0);
    EXPECT_EQ (readBytes (numberFile()), c.number);
    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, KilledWhileWritingBeside,
                          testing::ValuesIn (std::vector<KillCase> {
                              { "during the backup", "data/backup/.Quibor_backup.tmp", "2" },
                              { "during the number file", "data/last_backup_no.val.quibor-new-*", "2" } }),
                          [] (const auto& testCase) {
                              return juce::String (testCase.param.failpoint).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString();
                          });
