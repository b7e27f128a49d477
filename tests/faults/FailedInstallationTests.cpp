#include "FaultFixture.h"
#include "FaultHelper.h"
#include "ProductFiles.h"

#include <ostream>

namespace
{
    struct Failure
    {
        const char* failpoint;
        // How many times the run passes the failpoint before it fails there.
        int passes;
        bool installedBefore;
    };

    void PrintTo (const Failure& c, std::ostream* out)
    {
        *out << c.failpoint << " #" << c.passes + 1 << (c.installedBefore ? " over an installation" : " on a clean profile");
    }

    class FailedInstallation : public FaultRun, public testing::WithParamInterface<Failure>
    {};

    const std::string oldDeviceContent ("the device under its old name");
}

// A full disk, a file taken meanwhile or a holder that came later stops the
// run at any step: the user keeps the earlier files, never a mix.
TEST_P (FailedInstallation, PutsBackEveryFileItReplaced)
{
    const auto& c = GetParam();
    const ProductFiles files (settings);

    if (c.installedBefore)
    {
        ASSERT_EQ (runHelper ({ "install", "none" }), 0);
        files.writeEarlierVersions();
        writeFile (files.oldDevice, oldDeviceContent);
    }

    // Status 1 is any failure, another installer's turn too: only the
    // failpoint's own words show that the run stopped where it was made to.
    juce::String told;
    ASSERT_EQ (runHelper ({ "fail", c.failpoint, juce::String (c.passes) }, told), 1) << told;
    EXPECT_TRUE (told.contains ("A failure " + juce::String (c.failpoint) + ".")) << told;

    if (c.installedBefore)
    {
        files.expectAllEarlier();
        EXPECT_EQ (readBytes (files.oldDevice), oldDeviceContent);
    }
    else
    {
        files.expectNone();
    }

    files.expectNoTemporaryFiles();

    ASSERT_EQ (runHelper ({ "install", "none" }), 0);
    files.expectAllNew();
    EXPECT_FALSE (files.oldDevice.exists());
}

INSTANTIATE_TEST_SUITE_P (Faults, FailedInstallation,
                          testing::ValuesIn (std::vector<Failure> { // The device, the plug-in and the manual in turn.
                                                                    { "before a file is put in place", 0, true },
                                                                    { "before a file is put in place", 1, true },
                                                                    { "before a file is put in place", 2, true },
                                                                    { "after the earlier copy is moved aside", 0, true },
                                                                    { "after the earlier copy is moved aside", 1, true },
                                                                    { "after the earlier copy is moved aside", 2, true },
                                                                    { "after the device", 0, true },
                                                                    { "after the plug-in", 0, true },
                                                                    { "after the manual", 0, true },
                                                                    { "after the earlier copy is moved aside", 1, false },
                                                                    { "after the plug-in", 0, false },
                                                                    { "after the manual", 0, false } }),
                          [] (const auto& testCase)
                          {
                              return juce::String (testCase.param.failpoint).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString()
                                     + std::to_string (testCase.param.passes + 1)
                                     + (testCase.param.installedBefore ? "OverAnInstallation" : "OnACleanProfile");
                          });
