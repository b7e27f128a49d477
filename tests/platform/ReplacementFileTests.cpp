#include "platform/NewFile.h"
#include "platform/ReplacementFile.h"
#include "support/FolderSandbox.h"
#include "support/Link.h"

#include <optional>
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

namespace
{
    /** The number in the name of the temporary file that replacing the target writes. */
    juce::uint64 temporaryNameNumber (const juce::File& target)
    {
        EXPECT_TRUE (target.getParentDirectory().createDirectory().wasOk());
        ReplacementFile replacement (target);
        juce::MemoryInputStream content ("new", 3, false);
        EXPECT_TRUE (replacement.write (content).wasOk());

        const auto made = target.getParentDirectory().findChildFiles (juce::File::findFiles, false, target.getFileName() + ".quibor-new-*");
        EXPECT_EQ (made.size(), 1);
        return made.isEmpty() ? 0 : (juce::uint64) made[0].getFileName().fromLastOccurrenceOf ("-", false, false).getHexValue64();
    }

    /** The number a 48-bit linear generator (juce::Random's) draws after the
        one given, found from the 16 bits of its state that the number does
        not show; none when no state of that generator gives the number. */
    std::optional<juce::uint64> nextOfALinearGenerator (juce::uint64 drawn)
    {
        const auto step = [] (juce::uint64 state) { return (state * 0x5deece66dULL + 11) & 0xffffffffffffULL; };
        const auto high = drawn >> 32;
        const auto low = drawn & 0xffffffffULL;

        for (juce::uint64 hidden = 0; hidden < 0x10000; ++hidden)
        {
            const auto first = (high << 16) | hidden;
            const auto second = step (first);

            if ((second >> 16) != low)
                continue;

            const auto third = step (second);
            return ((third >> 16) << 32) | (step (third) >> 16);
        }

        return std::nullopt;
    }
}

// A name drawn from the program's own generator gives the next one away to
// anyone who saw it, who could then take that name first.
TEST_F (NewFiles, TheNamesBesideAFileCannotBeForeseenFromTheOnesBefore)
{
    const auto first = temporaryNameNumber (scratch.getChildFile ("one").getChildFile ("Quibor.vst3"));
    const auto second = temporaryNameNumber (scratch.getChildFile ("two").getChildFile ("Quibor.vst3"));

    EXPECT_NE (nextOfALinearGenerator (first), std::optional (second));
}
