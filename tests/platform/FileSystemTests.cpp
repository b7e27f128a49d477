#include "platform/FileSystem.h"
#include "platform/TransientHold.h"
#include "support/FolderSandbox.h"
#include "support/HeldFile.h"
#include "support/Link.h"
#include "support/ReleasedLater.h"

namespace
{
    enum class Entry
    {
        missing,
        writableFile,
        readOnlyFile,
        folder,
        readOnlyFolder
    };

    struct AttributeCase
    {
        const char* name;
        Entry entry;
        bool exists;
        bool isFile;
        bool isReadOnlyFile;
        bool deleteSucceeds;
    };

    std::ostream& operator<< (std::ostream& stream, const AttributeCase& attributeCase)
    {
        return stream << attributeCase.name;
    }

    const AttributeCase attributeCases[] = {
        // As with juce::File, deleting what is not there succeeds.
        { "missing", Entry::missing, false, false, false, true },
        { "writableFile", Entry::writableFile, true, true, false, true },
        { "readOnlyFile", Entry::readOnlyFile, true, true, true, false },
        { "folder", Entry::folder, true, false, false, true },
        // A folder's read-only mark does not protect it, as on Windows.
        { "readOnlyFolder", Entry::readOnlyFolder, true, false, false, true },
    };

    class FileSystemAttributes : public FolderSandbox, public testing::WithParamInterface<AttributeCase>
    {
    protected:
        juce::File makeEntry (Entry entry)
        {
            const auto path = scratch.getChildFile ("entry");

            switch (entry)
            {
                case Entry::missing: break;
                case Entry::writableFile:
                case Entry::readOnlyFile: writeFile (path, "content"); break;
                case Entry::folder:
                case Entry::readOnlyFolder: EXPECT_TRUE (path.createDirectory().wasOk()); break;
            }

            if (entry == Entry::readOnlyFile || entry == Entry::readOnlyFolder)
            {
                EXPECT_TRUE (path.setReadOnly (true, false));
            }

            return path;
        }
    };
}

TEST_P (FileSystemAttributes, AttributesAndDeletionFollowWindowsMeaning)
{
    const auto& param = GetParam();
    const auto path = makeEntry (param.entry);

    EXPECT_EQ (FileSystem::exists (path), param.exists);
    EXPECT_EQ (FileSystem::isFile (path), param.isFile);
    EXPECT_EQ (FileSystem::isReadOnlyFile (path), param.isReadOnlyFile);

    EXPECT_EQ (FileSystem::deleteFile (path), param.deleteSucceeds);
    EXPECT_EQ (FileSystem::exists (path), param.exists && ! param.deleteSucceeds);
}

INSTANTIATE_TEST_SUITE_P (Entries, FileSystemAttributes, testing::ValuesIn (attributeCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

using FileSystemOperations = FolderSandbox;

TEST_F (FileSystemOperations, EmptyPathNeverExists)
{
    EXPECT_FALSE (FileSystem::exists (juce::File()));
    EXPECT_FALSE (FileSystem::isFile (juce::File()));
    EXPECT_FALSE (FileSystem::isReadOnlyFile (juce::File()));
}

TEST_F (FileSystemOperations, RecursiveDeletionStopsAtReadOnlyFileInside)
{
    const auto folder = scratch.getChildFile ("Quibor.vst3");
    writeFile (folder.getChildFile ("Contents/x86_64-win/Quibor.vst3"), "plug-in");
    ASSERT_TRUE (folder.getChildFile ("Contents/x86_64-win/Quibor.vst3").setReadOnly (true, false));

    EXPECT_FALSE (FileSystem::deleteRecursively (folder));
    EXPECT_TRUE (folder.getChildFile ("Contents/x86_64-win/Quibor.vst3").existsAsFile());

    ASSERT_TRUE (folder.setReadOnly (false, true));
    EXPECT_TRUE (FileSystem::deleteRecursively (folder));
    EXPECT_FALSE (folder.exists());
}

TEST_F (FileSystemOperations, CreateFolderMakesParentsAndReportsTheSystemsMessage)
{
    const auto nested = scratch.getChildFile ("a/b/c");
    EXPECT_TRUE (FileSystem::createFolder (nested).wasOk());
    EXPECT_TRUE (nested.isDirectory());

    const auto blocker = scratch.getChildFile ("blocker");
    writeFile (blocker, "a file where a folder should go");
    const auto result = FileSystem::createFolder (blocker.getChildFile ("inside"));
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
}

namespace
{
    enum class Target
    {
        missing,
        writableFile,
        readOnlyFile,
        linkToAFile
    };

    struct MoveCase
    {
        const char* name;
        Target target;
        bool replaced;
    };

    std::ostream& operator<< (std::ostream& stream, const MoveCase& moveCase)
    {
        return stream << moveCase.name;
    }

    const MoveCase moveCases[] = {
        { "ontoNothing", Target::missing, true },
        { "overAFile", Target::writableFile, true },
        { "overAReadOnlyFile", Target::readOnlyFile, false },
        // The link goes, not what it points to.
        { "overALink", Target::linkToAFile, true },
    };

    class FileSystemMove : public FolderSandbox, public testing::WithParamInterface<MoveCase>
    {};
}

TEST_P (FileSystemMove, PutsTheNewFileInPlaceOrLeavesBothAsTheyWere)
{
    const auto& param = GetParam();
    const auto target = scratch.getChildFile ("Quibor.vst3");
    const auto replacement = scratch.getChildFile ("Quibor.vst3.new");
    const auto elsewhere = scratch.getChildFile ("elsewhere.vst3");
    writeFile (replacement, "new");
    writeFile (elsewhere, "somebody else's file");

    switch (param.target)
    {
        case Target::missing: break;
        case Target::writableFile:
        case Target::readOnlyFile:
            writeFile (target, "old");
            ASSERT_TRUE (target.setReadOnly (param.target == Target::readOnlyFile, false));
            break;
        case Target::linkToAFile:
            if (! makeLink (elsewhere, target))
                GTEST_SKIP() << "links cannot be made here";
            break;
    }

    const auto result = FileSystem::moveInPlaceOf (replacement, target);

    EXPECT_EQ (result.wasOk(), param.replaced);
    EXPECT_EQ (readBytes (target), param.replaced ? "new" : "old");
    EXPECT_EQ (replacement.exists(), ! param.replaced);
    EXPECT_EQ (readBytes (elsewhere), "somebody else's file");
    EXPECT_FALSE (FileSystem::isLink (target));

    if (! param.replaced)
    {
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P (Entries, FileSystemMove, testing::ValuesIn (moveCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    enum class Hold
    {
        none,
        forAMoment,
        forGood
    };

    struct HoldCase
    {
        const char* name;
        Hold hold;
    };

    std::ostream& operator<< (std::ostream& stream, const HoldCase& holdCase)
    {
        return stream << holdCase.name;
    }

    const HoldCase holdCases[] = {
        { "notHeld", Hold::none },
        // As a virus scanner holds a fresh file.
        { "heldForAMoment", Hold::forAMoment },
        // As a host that loaded the plug-in holds it.
        { "heldForGood", Hold::forGood },
    };

    constexpr auto aMoment = std::chrono::milliseconds (TransientHold::waitMilliseconds / 2);

    class FileSystemHold : public FolderSandbox, public testing::WithParamInterface<HoldCase>
    {
    protected:
        bool lastsForGood() const { return GetParam().hold == Hold::forGood; }

        /** Holds the file as the case says while the step runs, one held for
            a moment from right before the step for half the wait, and checks
            that a hold was waited out: a hold for a moment until it ended, a
            hold for good for the whole time and no longer.
        */
        template <typename Step>
        void heldDuring (const juce::File& file, Step&& step)
        {
            std::shared_ptr<HeldFile> held;

            if (GetParam().hold != Hold::none)
            {
                held = std::make_shared<HeldFile> (file);
                ASSERT_TRUE (held->isHolding());
            }

            EXPECT_EQ (FileSystem::isHeld (file), held != nullptr);

            const auto started = juce::Time::getMillisecondCounter();
            const ReleasedLater release (std::move (held), GetParam().hold == Hold::forAMoment ? std::optional (aMoment) : std::nullopt);
            step();
            const auto waited = (int) (juce::Time::getMillisecondCounter() - started);

            switch (GetParam().hold)
            {
                case Hold::none: EXPECT_LT (waited, (int) aMoment.count()) << "nothing held the file"; break;
                case Hold::forAMoment: EXPECT_GE (waited, (int) aMoment.count() * 3 / 4) << "the hold was not waited out"; break;
                case Hold::forGood:
                    EXPECT_GE (waited, TransientHold::waitMilliseconds);
                    EXPECT_LT (waited, TransientHold::waitMilliseconds + 20000) << "the wait is bounded";
                    break;
            }
        }

        juce::File target() const { return scratch.getChildFile ("Quibor.vst3"); }
    };
}

TEST_P (FileSystemHold, AHeldFileIsWaitedForAndThenRefused)
{
    const auto file = target();
    writeFile (file, "old");

    juce::Result removable = juce::Result::ok();
    ASSERT_NO_FATAL_FAILURE (heldDuring (file, [&] { removable = FileSystem::canRemove (file); }));

    EXPECT_EQ (removable.failed(), lastsForGood());
    EXPECT_EQ (removable.getErrorMessage().isNotEmpty(), lastsForGood()) << "a refusal carries the system's reason";
}

TEST_P (FileSystemHold, AHeldTargetIsReplacedOnceLetGoOrLeftWhole)
{
    const auto file = target();
    const auto replacement = scratch.getChildFile ("Quibor.vst3.new");
    writeFile (file, "old");
    writeFile (replacement, "new");

    juce::Result result = juce::Result::ok();
    ASSERT_NO_FATAL_FAILURE (heldDuring (file, [&] { result = FileSystem::moveInPlaceOf (replacement, file); }));

    EXPECT_EQ (result.failed(), lastsForGood()) << result.getErrorMessage();
    EXPECT_EQ (readBytes (file), lastsForGood() ? "old" : "new");
    EXPECT_EQ (replacement.exists(), lastsForGood());
}

TEST_P (FileSystemHold, AHeldFileIsRenamedOnceLetGoOrKeepsItsName)
{
    const auto file = target();
    const auto newName = scratch.getChildFile ("Quibor.vst3.aside");
    writeFile (file, "old");

    juce::Result result = juce::Result::ok();
    ASSERT_NO_FATAL_FAILURE (heldDuring (file, [&] { result = FileSystem::rename (file, newName); }));

    EXPECT_EQ (result.failed(), lastsForGood()) << result.getErrorMessage();
    EXPECT_EQ (readBytes (lastsForGood() ? file : newName), "old");
    EXPECT_EQ (file.exists(), lastsForGood());
}

TEST_P (FileSystemHold, AHeldFileIsRemovedOnceLetGoOrKeptWhole)
{
    const auto file = target();
    writeFile (file, "new");

    juce::Result result = juce::Result::ok();
    ASSERT_NO_FATAL_FAILURE (heldDuring (file, [&] { result = FileSystem::removeFile (file); }));

    EXPECT_EQ (result.failed(), lastsForGood()) << result.getErrorMessage();
    EXPECT_EQ (file.exists(), lastsForGood());
}

INSTANTIATE_TEST_SUITE_P (Entries, FileSystemHold, testing::ValuesIn (holdCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (FileSystemOperations, RenamingNeverReplacesWhatHasTheNewName)
{
    const auto file = scratch.getChildFile ("Quibor.vst3");
    const auto taken = scratch.getChildFile ("Quibor.vst3.aside");
    writeFile (file, "old");
    writeFile (taken, "somebody else's file");

    EXPECT_TRUE (FileSystem::rename (file, taken).failed());
    EXPECT_EQ (readBytes (file), "old");
    EXPECT_EQ (readBytes (taken), "somebody else's file");
}

TEST_F (FileSystemOperations, OnlyAPlainFileIsHeld)
{
    const auto folder = scratch.getChildFile ("Quibor.vst3");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    EXPECT_FALSE (FileSystem::isHeld (folder));
    EXPECT_FALSE (FileSystem::isHeld (scratch.getChildFile ("missing")));
    EXPECT_TRUE (FileSystem::canRemove (scratch.getChildFile ("missing")).wasOk());
}

TEST_F (FileSystemOperations, MovingAMissingFileFailsAndLeavesTheTarget)
{
    const auto target = scratch.getChildFile ("manual.pdf");
    writeFile (target, "old");

    EXPECT_TRUE (FileSystem::moveInPlaceOf (scratch.getChildFile ("gone"), target).failed());
    EXPECT_EQ (readBytes (target), "old");
}

TEST_F (FileSystemOperations, LinksAreToldApartFromWhatTheyPointTo)
{
    const auto folder = scratch.getChildFile ("folder");
    const auto link = scratch.getChildFile ("link");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    if (! makeLink (folder, link))
        GTEST_SKIP() << "links cannot be made here";

    EXPECT_TRUE (FileSystem::isLink (link));
    EXPECT_TRUE (FileSystem::isFolder (link));
    EXPECT_FALSE (FileSystem::isLink (folder));
    EXPECT_TRUE (FileSystem::isFolder (folder));
    EXPECT_FALSE (FileSystem::isLink (scratch.getChildFile ("missing")));
    EXPECT_FALSE (FileSystem::isFolder (scratch.getChildFile ("missing")));
}

TEST (FileSystemPaths, OnlyPathsFromTheRootAreFull)
{
    const auto onWindows = (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;

    const struct
    {
        const char* text;
        bool fullOnLinux;
        bool fullOnWindows;
    } cases[] = {
        { "/home/user/Max", true, false },
        { "C:\\Users\\Max", false, true },
        { "C:/Users/Max", false, true },
        { "\\\\server\\share\\Max", false, true },
        { "//server/share/Max", true, true },
        // A share without its server.
        { "\\\\", false, false },
        // Relative to the working folder, or to the current folder of drive C.
        { ".", false, false },
        { "Presets/Max", false, false },
        { "C:Max", false, false },
        { "~/Max", false, false },
        { "", false, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FileSystem::isFullPath (c.text), onWindows ? c.fullOnWindows : c.fullOnLinux) << c.text;
}
