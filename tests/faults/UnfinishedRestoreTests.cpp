#include "FaultFixture.h"
#include "FaultHelper.h"
#include "HolderProcess.h"
#include "ProductFiles.h"
#include "install/RunJournal.h"

#include <ostream>

namespace
{
    struct SecondRun
    {
        const char* name;
        // Whether it is stopped too, once its own checks have passed.
        bool stopped;
    };

    void PrintTo (const SecondRun& c, std::ostream* out)
    {
        *out << c.name;
    }

    class UnfinishedRestore : public FaultRun, public testing::WithParamInterface<SecondRun>
    {};
}

// The new plug-in is taken just after it was written and kept past the
// wait, so that a failure after it cannot put its earlier copy back: the
// user is told which file holds which version, and the next run finishes
// the job from the journal, even when it too is stopped part-way.
TEST_P (UnfinishedRestore, SaysWhatItLeftAndTheNextRunFinishesIt)
{
    const ProductFiles files (settings);
    ASSERT_EQ (runHelper ({ "install", "none" }), 0);
    files.writeEarlierVersions();

    const auto stalled = scratch.getChildFile ("stalled");
    const auto goOn = scratch.getChildFile ("go on");
    const auto installer =
        startHelper ({ "stall", "after the plug-in", stalled.getFullPathName(), goOn.getFullPathName() }, juce::ChildProcess::wantStdOut);
    ASSERT_TRUE (waitAtTheStartLine ([&stalled] { return stalled.exists(); })) << "the installation never reached the plug-in";

    // As a host's scanner takes a plug-in just written, until after the wait.
    const HolderProcess scanner (files.plugIn, "open", scratch, 0);
    ASSERT_TRUE (goOn.create().wasOk());
    // A Windows program's standard output ends its lines with CR LF.
    const auto told = installer->readAllProcessOutput().replace ("\r\n", "\n");
    ASSERT_TRUE (installer->waitForProcessToFinish (60000));
    EXPECT_EQ (installer->getExitCode(), 1u);
    scanner.start();
    EXPECT_TRUE (scanner.endsWell()) << "the scanner held the plug-in throughout";

    EXPECT_TRUE (told.startsWith ("A failure after the plug-in.")) << told;
    EXPECT_TRUE (told.contains ("\n\nThe earlier files could not all be put back. The installer left them so:\n"
                                + files.plugIn.getFullPathName() + ": the new version\n" + files.device.getFullPathName()
                                + ": the earlier version\n\nRun the installer again to finish the installation."))
        << told;
    EXPECT_TRUE (RunJournal::defaultFile().existsAsFile()) << "the journal keeps what is left to do";

    if (GetParam().stopped)
    {
        EXPECT_EQ (runHelper ({ "install", "after the up-front checks" }), failpointExitCode);
        files.expectAllEarlier();
    }

    ASSERT_EQ (runHelper ({ "install", "none" }), 0);
    files.expectAllNew();
}

INSTANTIATE_TEST_SUITE_P (Faults, UnfinishedRestore,
                          testing::Values (SecondRun { "TheNextRunFinishes", false }, SecondRun { "TheNextRunIsStoppedToo", true }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
