#include "platform/NewFile.h"
#include "platform/ReplacementFile.h"
#include "support/FolderSandbox.h"
#include "support/Link.h"

#include <ostream>

namespace
{
    /** Gives its bytes and declares a length of its own, as an archive's
        entry does whose data was cut short; -1 is a length it does not know.
    */
    class DeclaredLengthStream : public juce::InputStream
    {
    public:
        DeclaredLengthStream (const char* text, juce::int64 declared) : bytes (text, std::strlen (text), false), declaredLength (declared)
        {
        }

        juce::int64 getTotalLength() override { return declaredLength; }
        bool isExhausted() override { return bytes.isExhausted(); }
        int read (void* destination, int maxBytes) override { return bytes.read (destination, maxBytes); }
        juce::int64 getPosition() override { return bytes.getPosition(); }
        bool setPosition (juce::int64 position) override { return bytes.setPosition (position); }

    private:
        juce::MemoryInputStream bytes;
        const juce::int64 declaredLength;
    };

    struct StreamCase
    {
        const char* name;
        juce::int64 declaredLength;
        bool accepted;
    };

    void PrintTo (const StreamCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const char* const newContent = "the new version";

    const StreamCase streamCases[] = {
        { "AsLongAsDeclared", (juce::int64) std::strlen (newContent), true },
        { "EndingBeforeItsLength", (juce::int64) std::strlen (newContent) + 1000, false },
        { "OfUnknownLength", -1, true },
    };

    class ReplacementFileContent : public FolderSandbox, public testing::WithParamInterface<StreamCase>
    {};
}

TEST_P (ReplacementFileContent, OnlyWholeContentReplacesTheTarget)
{
    const auto& c = GetParam();
    const auto target = scratch.getChildFile ("Quibor.vst3");
    writeFile (target, "the earlier version");

    {
        ReplacementFile replacement (target);
        DeclaredLengthStream content (newContent, c.declaredLength);
        const auto written = replacement.write (content);
        EXPECT_EQ (written.wasOk(), c.accepted) << written.getErrorMessage();

        if (written.wasOk())
        {
            EXPECT_TRUE (replacement.putInPlace().wasOk());
        }
    }

    EXPECT_EQ (readBytes (target), c.accepted ? newContent : "the earlier version");
    EXPECT_EQ (scratch.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "a temporary file stayed";
}

INSTANTIATE_TEST_SUITE_P (Streams, ReplacementFileContent, testing::ValuesIn (streamCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// A name that another account took first, as a file or as a link to a file
// of its choosing, is never opened: the new file is made where nothing is.
using NewFiles = FolderSandbox;

TEST_F (NewFiles, ANewFileIsNeverMadeThroughANameThatIsTaken)
{
    const auto elsewhere = scratch.getChildFile ("elsewhere.txt");
    const auto taken = scratch.getChildFile ("taken");
    writeFile (taken, "someone else's file");

    const auto danglingLink = scratch.getChildFile ("link");
    const auto linkMade = makeLink (elsewhere, danglingLink);

    for (const auto& name : { taken, danglingLink })
    {
        if (name == danglingLink && ! linkMade)
            continue;

        NewFile file (name);
        EXPECT_TRUE (file.status().failed()) << name.getFullPathName();
    }

    EXPECT_EQ (readBytes (taken), "someone else's file");
    EXPECT_FALSE (elsewhere.exists());
}

// The names beside a file cannot be foreseen from the program's own random
// numbers, which a start time seeds.
TEST_F (NewFiles, TheNamesBesideAFileComeFromTheSystemsRandomSource)
{
    const auto target = scratch.getChildFile ("Quibor.vst3");
    constexpr juce::int64 seed = 42;
    juce::Random::getSystemRandom().setSeed (seed);
    juce::Random foreseen (seed);
    const auto foreseenName = target.getFileName() + ".quibor-new-" + juce::String::toHexString (foreseen.nextInt64());

    ReplacementFile replacement (target);
    juce::MemoryInputStream content ("new", 3, false);
    ASSERT_TRUE (replacement.write (content).wasOk());

    const auto made = scratch.findChildFiles (juce::File::findFiles, false, "Quibor.vst3.quibor-new-*");
    ASSERT_EQ (made.size(), 1);
    EXPECT_NE (made[0].getFileName(), foreseenName);
}
