#include "FaultFixture.h"
#include "FaultHelper.h"
#include "HolderProcess.h"
#include "ProductFiles.h"
#include "platform/TransientHold.h"
#include "support/HeldFile.h"
#include "support/Wine.h"
#include "support/WriteTime.h"

#include <chrono>
#include <ostream>

namespace
{
    struct HolderCase
    {
        const char* name;
        // How the helper holds the file: see HeldFile::wayNamed.
        const char* way;
    };

    void PrintTo (const HolderCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const HolderCase holderCases[] = {
        // A program that reads the file and shares no deletion.
        { "OpenWithoutDeletion", "open" },
        // A DAW that loaded the plug-in: it keeps no handle open, the image is mapped.
        { "LoadedAsImage", "loaded" },
    };

    bool onWindows()
    {
        return (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;
    }

    // Windows' Restart Manager names the programs; Wine's names none.
    bool systemNamesNobody()
    {
        return runsUnderWine() || ! onWindows();
    }

    constexpr int aMoment = TransientHold::waitMilliseconds / 2;

    class HeldPlugIn : public FaultRun, public testing::WithParamInterface<HolderCase>
    {
    protected:
        void SetUp() override
        {
            FaultRun::SetUp();

            // The stand-in elsewhere is the lock of OpenWithoutDeletion: the same test under another name.
            if (juce::String (GetParam().way) == "loaded" && ! onWindows())
                GTEST_SKIP() << "Linux has no image loading that holds a file";

            ASSERT_TRUE (install());
            files = std::make_unique<ProductFiles> (settings);
            files->writeEarlierVersions();
            // A real library, so that a host's way of loading it can hold it.
            ASSERT_TRUE (juce::File (QUIBOR_TEST_IMAGE).copyFileTo (files->plugIn));
        }

        /** Installs and gives the milliseconds it took. */
        int timedInstall (bool& installed)
        {
            const auto started = juce::Time::getMillisecondCounter();
            installed = install();
            return (int) (juce::Time::getMillisecondCounter() - started);
        }

        std::unique_ptr<ProductFiles> files;
    };

}

// A virus scanner or an indexer holds a fresh file for a moment; a DAW may be closed meanwhile.
TEST_P (HeldPlugIn, IsReplacedOnceItsHolderLetsGo)
{
    const HolderProcess holder (files->plugIn, GetParam().way, scratch, aMoment);

    holder.start();

    EXPECT_TRUE (install()) << settings.errorMessage;
    ASSERT_TRUE (holder.endsWell());
    files->expectAllNew();
    // Two stamps of the same moment may differ by the system clock's tick.
    const auto stampStep = std::chrono::milliseconds (20);
    const auto writtenBeforeRelease = holder.releasedAt() - lastWriteTime (files->plugIn);
    EXPECT_LE (writtenBeforeRelease, stampStep)
        << "the new plug-in was written " << std::chrono::duration_cast<std::chrono::milliseconds> (writtenBeforeRelease).count()
        << " ms before the holder let go of the earlier one";
}

// A DAW that loaded the plug-in holds it until it is closed.
TEST_P (HeldPlugIn, HeldForGoodStopsTheRunBeforeAnyFileIsReplaced)
{
    const HolderProcess holder (files->plugIn, GetParam().way, scratch, 600000);
    holder.start();
    const auto before = filesButTheLog();

    auto installed = false;
    const auto took = timedInstall (installed);

    EXPECT_FALSE (installed);
    const auto heldText = "Couldn't delete existing file:\n" + files->plugIn.getFullPathName() + "\n\nIt is in use by ";

    if (systemNamesNobody())
        EXPECT_EQ (settings.errorMessage, heldText + "another program, such as a DAW that has loaded it. Close it, then install again.");
    else
        EXPECT_TRUE (settings.errorMessage.startsWith (heldText)) << settings.errorMessage;

    EXPECT_TRUE (filesButTheLog() == before) << "a file was replaced, or one was left beside them";
    files->expectNoTemporaryFiles();
    EXPECT_GE (took, TransientHold::waitMilliseconds) << "the hold was not waited out";
    EXPECT_LT (took, TransientHold::waitMilliseconds + 30000) << "the wait is bounded";
}

INSTANTIATE_TEST_SUITE_P (Faults, HeldPlugIn, testing::ValuesIn (holderCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// A scanner, an indexer or a sync client shares deletion: the earlier copy is
// moved aside, the holder keeps it, and the new one takes its name.
TEST_F (FaultRun, APlugInHeldSharingDeletionIsReplaced)
{
    ASSERT_TRUE (install());
    const ProductFiles files (settings);
    files.writeEarlierVersions();

    {
        const HeldFile held (files.plugIn, HeldFile::Way::openSharingEverything);
        ASSERT_TRUE (held.isHolding());

        EXPECT_TRUE (install()) << settings.errorMessage;
    }

    // The run that told of success replaced every file, and what the holder
    // kept went with it once it let go.
    files.expectAllNew();
}
