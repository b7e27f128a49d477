#include "FaultFixture.h"
#include "FaultHelper.h"
#include "ProductFiles.h"
#include "platform/TransientHold.h"

namespace
{
    /** A helper process that holds a file as a host that loaded it does; ended with the test at the latest. */
    class Holder
    {
    public:
        Holder (const juce::File& file, const juce::File& readyFile, int milliseconds)
            : process (startHelper ({ "hold", file.getFullPathName(), readyFile.getFullPathName(), juce::String (milliseconds) }))
        {
            EXPECT_TRUE (waitAtTheStartLine ([&readyFile] { return readyFile.exists(); })) << "the helper never held the file";
        }

        ~Holder() { process->kill(); }

        /** Whether it let go and ended well. */
        bool endsWell() const { return process->waitForProcessToFinish (60000) && process->getExitCode() == 0; }

    private:
        std::unique_ptr<juce::ChildProcess> process;
    };

    class HeldPlugIn : public FaultRun
    {
    protected:
        void SetUp() override
        {
            FaultRun::SetUp();
            ASSERT_TRUE (install());
            files = std::make_unique<ProductFiles> (settings);
            files->writeEarlierVersions();
        }

        juce::File readyFile() const { return scratch.getChildFile ("holding"); }

        std::unique_ptr<ProductFiles> files;
    };
}

// A virus scanner or an indexer opens a fresh file for a moment.
TEST_F (HeldPlugIn, IsReplacedOnceItsHolderLetsGo)
{
    const Holder holder (files->plugIn, readyFile(), 500);

    EXPECT_TRUE (install()) << settings.errorMessage;
    EXPECT_TRUE (holder.endsWell());
    files->expectAllNew();
}

// A DAW that loaded the plug-in holds it until it is closed.
TEST_F (HeldPlugIn, HeldForGoodStopsTheRunBeforeAnyFileIsReplaced)
{
    const Holder holder (files->plugIn, readyFile(), 600000);
    const auto before = filesButTheLog();

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (install());
    const auto took = (int) (juce::Time::getMillisecondCounter() - started);

    EXPECT_EQ (settings.errorMessage,
               "Couldn't delete existing file:\n" + files->plugIn.getFullPathName()
                   + "\n\nIt is in use by another program, such as a DAW that has loaded it. Close it, then install again.");
    EXPECT_TRUE (filesButTheLog() == before) << "a file was replaced, or one was left beside them";
    files->expectNoTemporaryFiles();
    EXPECT_GE (took, TransientHold::waitMilliseconds) << "the hold was not waited out";
    EXPECT_LT (took, TransientHold::waitMilliseconds + 30000) << "the wait is bounded";
}
