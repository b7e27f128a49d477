/*
 * Runs the installation on folders below a scratch folder and checks three things: what each path
 * holds afterwards, the exact failure text and the progress steps reported. The layout gives the
 * roots and the paths below them; settings() reads it when install() is called, so a test arranges
 * files or redirects a root first. install() turns a string_exception into text, and expectAfter
 * compares a path with its expected state, taking the expected bytes from the embedded archives.
 * Two tables of cases feed the parameterised fixtures, and some tests fill the disk or hold a file
 * from within the progress callback. The last two tests check message texts alone, without an
 * installation.
 */
#include "FileSizeLimit.h"

#include "install/FileInstallation.h"
#include "install/string_exception.h"
#include "platform/EarlierCopies.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"
#include "resources/BinaryData.h"
#include "support/FolderOfPathLength.h"
#include "support/HeldFile.h"
#include "support/Sandbox.h"

#include <vector>

namespace
{
    // The three roots that the installation is given, with the files' paths worked out from them
    // at each call. Nothing is cached, so a test that assigns another root moves the files below
    // it too.
    struct Layout
    {
        juce::File max, vst3, data;

        juce::File device() const { return max.getChildFile ("=(Quibor)=.amxd"); }
        // The dashes, not the capitals, make this a different file from device(), so both can lie
        // in one folder even where the system ignores case in names.
        juce::File oldDevice() const { return max.getChildFile ("-=(QUIBOR)=-.amxd"); }
        juce::File plugin() const { return vst3.getChildFile ("Quibor.vst3"); }
        juce::File manual() const { return data.getChildFile ("help").getChildFile ("Quibor_User_Manual_en.pdf"); }
    };

    // What a path holds after the installation.
    enum class After
    {
        // The states are told apart by content: installed means the payload's bytes, earlierCopy
        // the text written before the run, missing neither file nor folder, and folder a
        // directory, whose content is not looked at here.
        installed,
        earlierCopy,
        missing,
        folder
    };

    // Written before a run and compared after it. A file that still reads so was either never
    // replaced or was put back; the bytes cannot tell which, so the tests look at the reported
    // steps as well.
    const juce::String earlierCopy ("earlier copy");

    // The read-only mark is set last, since the text could not be written to a file that already
    // carries it. An ASSERT leaves this helper alone and not the test that called it, hence the
    // ASSERT_NO_FATAL_FAILURE around the calls in the tests.
    void writeEarlierCopy (const juce::File& file, bool readOnly)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (earlierCopy));
        ASSERT_TRUE (file.setReadOnly (readOnly));
    }

    // A plug-in can also be a bundle, which is a folder with the plug-in's name. It gets a file
    // inside so that it is not empty, and so that a test can show that its content survived.
    void makeBundleFolder (const juce::File& folder)
    {
        ASSERT_TRUE (folder.getChildFile ("Contents").createDirectory().wasOk());
        ASSERT_TRUE (folder.getChildFile ("Contents").getChildFile ("moduleinfo.json").replaceWithText ("{}"));
    }

    // Arrange and failure are plain function pointers, which a lambda converts to only when it
    // captures nothing; the paths of the run therefore come in through the Layout. On success
    // failure is a null pointer, and the test body turns that into an empty text. The steps must
    // match in number and order.
    struct InstallCase
    {
        const char* name;
        void (*arrange) (const Layout&);
        // The exact failure text; empty on success.
        juce::String (*failure) (const Layout&);
        std::vector<int> progress;
        After device, oldDevice, plugin, manual;
    };

    // GoogleTest prints a parameter through this operator. Without it, a failing case would be
    // shown as the raw bytes of the struct rather than by its name.
    std::ostream& operator<< (std::ostream& stream, const InstallCase& installCase)
    {
        return stream << installCase.name;
    }

    // The steps of a complete run. A shorter list tells how far a failed run got: 25 and 50 come
    // before a failure to write the plug-in, 75 before a failure to write the manual. This must
    // stay above installCases, which copies it while the program starts, in the order of
    // definition.
    const std::vector<int> allSteps { 25, 50, 75, 100 };

    // The last four values of a row belong to the device, the old device, the plug-in and the
    // manual, in that order. The rows with a failure text have an empty list of steps, because
    // those refusals come before the first step is reported. A read-only old device is no failure:
    // it stays, and the run completes.
    const InstallCase installCases[] = {
        { "freshFolders", [] (const Layout&) {}, nullptr, allSteps, After::installed, After::missing, After::installed, After::installed },
        { "earlierCopiesAreReplaced",
          [] (const Layout& l)
          {
              writeEarlierCopy (l.device(), false);
              writeEarlierCopy (l.plugin(), false);
              writeEarlierCopy (l.manual(), false);
          },
          nullptr, allSteps, After::installed, After::missing, After::installed, After::installed },
        { "oldDeviceNameIsRemoved", [] (const Layout& l) { writeEarlierCopy (l.oldDevice(), false); }, nullptr, allSteps, After::installed,
          After::missing, After::installed, After::installed },
        { "readOnlyOldDeviceIsLeft", [] (const Layout& l) { writeEarlierCopy (l.oldDevice(), true); }, nullptr, allSteps, After::installed,
          After::earlierCopy, After::installed, After::installed },
        // What stops the run is found before any file is replaced: a new
        // device never lands beside an older plug-in.
        { "readOnlyDevice",
          [] (const Layout& l)
          {
              // The old device beside it can be written, so its survival shows that the run
              // stopped before the removal, not that the removal failed.
              writeEarlierCopy (l.device(), true);
              writeEarlierCopy (l.oldDevice(), false);
          },
          [] (const Layout& l) { return "Couldn't delete existing file:\n" + l.device().getFullPathName(); },
          {},
          After::earlierCopy,
          After::earlierCopy,
          After::missing,
          After::missing },
        { "readOnlyPlugin",
          [] (const Layout& l)
          {
              // The device comes before the plug-in and could be replaced. That it keeps its
              // earlier bytes shows that the plug-in was looked at first.
              writeEarlierCopy (l.device(), false);
              writeEarlierCopy (l.oldDevice(), false);
              writeEarlierCopy (l.plugin(), true);
          },
          [] (const Layout& l) { return "Couldn't delete existing file:\n" + l.plugin().getFullPathName(); },
          {},
          After::earlierCopy,
          After::earlierCopy,
          After::earlierCopy,
          After::missing },
        { "readOnlyManual",
          [] (const Layout& l)
          {
              // The manual is the last of the three files, so this is the longest reach of the
              // check: two replaceable files ahead of it must stay as they were.
              writeEarlierCopy (l.device(), false);
              writeEarlierCopy (l.plugin(), false);
              writeEarlierCopy (l.manual(), true);
          },
          [] (const Layout& l) { return "Couldn't delete existing file:\n" + l.manual().getFullPathName(); },
          {},
          After::earlierCopy,
          After::missing,
          After::earlierCopy,
          After::earlierCopy },
        { "bundleFolderInPlaceOfPlugin",
          [] (const Layout& l)
          {
              writeEarlierCopy (l.device(), false);
              makeBundleFolder (l.plugin());
          },
          [] (const Layout& l)
          {
              // The reason is the same sentence that extractArchive gives for a folder in the way,
              // here below the line that names the file.
              return "Couldn't copy new file:\n" + l.plugin().getFullPathName()
                     + "\n\nReason:\nA folder of the same name is in the way; it was left as it is.";
          },
          {},
          After::earlierCopy,
          After::missing,
          After::folder,
          After::missing },
        { "folderInPlaceOfManual",
          [] (const Layout& l)
          {
              writeEarlierCopy (l.plugin(), false);
              // This makes the missing parents as well, so the data and help folders are there and
              // just the manual's own name is taken. With no device arranged, a device found after
              // the run could only be a new one.
              ASSERT_TRUE (l.manual().createDirectory().wasOk());
          },
          [] (const Layout& l) { return "Couldn't copy new file:\n" + l.manual().getFullPathName() + "\n\nReason:\nFailed to open"; },
          {},
          After::missing,
          After::missing,
          After::earlierCopy,
          After::folder },
    };

    // The shared fixture: it lays out the three roots below scratch, runs the installation on them
    // and compares the outcome. Its checks are EXPECTs, so one wrong path does not hide the
    // others.
    class FileInstallation : public Sandbox
    {
    protected:
        void SetUp() override
        {
            // The base's set-up comes first, because the roots are made below its scratch folder.
            Sandbox::SetUp();
            layout = { scratch.getChildFile ("Max"), scratch.getChildFile ("VST3"), scratch.getChildFile ("Data") };
            // The folders for the device and the plug-in are made here, the data folder is not:
            // the fresh run has to create it, and the help folder in it, by itself.
            ASSERT_TRUE (layout.max.createDirectory().wasOk());
            ASSERT_TRUE (layout.vst3.createDirectory().wasOk());
        }

        // Built anew from the layout at each call, so a root changed by a test counts from the
        // next install() on. Fields not set here keep the values of a new record.
        InstallSettings settings() const
        {
            InstallSettings record;
            record.maxPath = layout.max.getFullPathName();
            record.vst3Path = layout.vst3.getFullPathName();
            record.dataPath = layout.data.getFullPathName();
            return record;
        }

        /** Runs the installation and returns its failure text, empty on success. */
        juce::String install (std::function<void (int)> progress)
        {
            // Only a string_exception becomes text. Another type passes through and fails the
            // test, so it cannot be taken for a reported failure.
            try
            {
                installFiles (settings(), std::move (progress));
            }
            catch (const string_exception& e)
            {
                // The text holds paths, and one test puts emoji into them; read as plain
                // characters instead of UTF-8, they would not match the expected text.
                return juce::String::fromUTF8 (e.what());
            }

            return {};
        }

        // Unpacks the first entry of an embedded archive in memory, which gives the bytes that the
        // installed file must have.
        static std::string entryOf (const char* archive, int size)
        {
            // The stream refers to the embedded data without copying it, and the zip refers to the
            // stream without owning it. The stream is therefore declared first, so that it is
            // destroyed after the zip.
            juce::MemoryInputStream stream (archive, (size_t) size, false);
            juce::ZipFile zip (stream);
            std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
            juce::MemoryBlock bytes;
            entry->readIntoMemoryBlock (bytes);
            // The size is passed along because the payload is binary: as a C string it would end
            // at its first zero byte.
            return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
        }

        // The installed bytes matter for After::installed alone; calls that expect another state
        // pass an empty string.
        static void expectAfter (const juce::File& file, After after, const std::string& installedBytes)
        {
            SCOPED_TRACE (file.getFileName());

            switch (after)
            {
                case After::installed:
                    EXPECT_TRUE (file.existsAsFile());
                    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both values on a
                    // mismatch, and the plug-in has more than six million bytes.
                    EXPECT_TRUE (readBytes (file) == installedBytes) << "the file's bytes differ from the payload";
                    break;
                case After::earlierCopy: EXPECT_EQ (readBytes (file), earlierCopy.toStdString()); break;
                // exists() is true for folders as well, so a folder left at the path fails here
                // too.
                case After::missing: EXPECT_FALSE (file.exists()); break;
                case After::folder: EXPECT_TRUE (file.isDirectory()); break;
            }
        }

        // Looks at the files directly beside each target for both kinds of working file: the new
        // copy being written and the earlier copy kept aside. A parent folder that is not there
        // gives no files and so passes.
        void expectNoTemporaryFiles() const
        {
            for (const auto& target : { layout.device(), layout.plugin(), layout.manual() })
                for (const auto& file : target.getParentDirectory().findChildFiles (juce::File::findFiles, false))
                    EXPECT_FALSE (ReplacementFile::isTemporaryFileOf (file, target) || EarlierCopies::isEarlierCopyOf (file, target))
                        << file.getFullPathName();
        }

        // Tests may change the roots, as long as they do so before install().
        Layout layout;
    };

    class FileInstallationSituations : public FileInstallation, public testing::WithParamInterface<InstallCase>
    {};

    // Room for the device, not for the plug-in or the manual.
    constexpr juce::int64 roomOnDisk = 300000;

    // The limit begins when fullFromProgress is reached, where 0 means before the run. The file
    // named by cutShort is the one that then cannot be written whole.
    struct DiskFullCase
    {
        const char* name;
        int fullFromProgress;
        juce::File (*cutShort) (const Layout&);
        std::vector<int> progress;
    };

    std::ostream& operator<< (std::ostream& stream, const DiskFullCase& diskFullCase)
    {
        return stream << diskFullCase.name;
    }

    // With room for 300000 bytes from the start, the device's 233854 fit and the plug-in's 6379520
    // do not, so the run ends after step 50. The manual's row must wait for step 75, when the
    // plug-in is already written; its 475816 bytes then exceed the same limit.
    const DiskFullCase diskFullCases[] = {
        { "plugin", 0, [] (const Layout& l) { return l.plugin(); }, { 25, 50 } },
        { "manual", 75, [] (const Layout& l) { return l.manual(); }, { 25, 50, 75 } },
    };

    // Larger than the room on the disk, so that only a complete new copy could replace it.
    const juce::String bigEarlierCopy = juce::String::repeatedString ("earlier copy ", 30000);

    class FileInstallationOnAFullDisk : public FileInstallation, public testing::WithParamInterface<DiskFullCase>
    {};
}

TEST_P (FileInstallationSituations, LeavesTheFilesAndReportsAsExpected)
{
    const auto& param = GetParam();
    // An ASSERT that fails inside arrange only leaves the lambda or its helper. This check stops
    // the test, which would otherwise run on files that were never set up.
    ASSERT_NO_FATAL_FAILURE (param.arrange (layout));

    std::vector<int> reported;
    const auto failure = install ([&] (int percent) { reported.push_back (percent); });

    const auto expected = param.failure == nullptr ? juce::String() : param.failure (layout);

    EXPECT_EQ (failure, expected);

    EXPECT_EQ (reported, param.progress);

    expectAfter (layout.device(), param.device, entryOf (BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize));
    // No row expects the old name to be installed, so there are no bytes to pass.
    expectAfter (layout.oldDevice(), param.oldDevice, {});
    expectAfter (layout.plugin(), param.plugin, entryOf (BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize));
    expectAfter (layout.manual(), param.manual,
                 { BinaryData::Quibor_User_Manual_en_pdf, (size_t) BinaryData::Quibor_User_Manual_en_pdfSize });
    expectNoTemporaryFiles();
}

INSTANTIATE_TEST_SUITE_P (Install, FileInstallationSituations, testing::ValuesIn (installCases));

TEST_F (FileInstallation, FreshFoldersHoldExactlyTheThreeFilesOfTheirSizes)
{
    ASSERT_EQ (install (nullptr), juce::String()) << "an empty callback is allowed";

    // The search covers the whole scratch folder with its subfolders, so a stray or temporary file
    // raises the count above three wherever it lies.
    const auto files = scratch.findChildFiles (juce::File::findFiles, true);
    ASSERT_EQ (files.size(), 3);
    // These are the unpacked sizes of the embedded payloads: a new device, plug-in or manual needs
    // new numbers here.
    EXPECT_EQ (layout.device().getSize(), 233854);
    EXPECT_EQ (layout.plugin().getSize(), 6379520);
    EXPECT_EQ (layout.manual().getSize(), 475816);
}

TEST_F (FileInstallation, DataPathThatCannotBeCreatedStopsBeforeAnythingIsWritten)
{
    // No folder can be created below a path that is a file, which makes the failure certain
    // without changing permissions.
    writeFile (scratch.getChildFile ("blocker"), "a file where a folder is needed");
    layout.data = scratch.getChildFile ("blocker").getChildFile ("Data");

    std::vector<int> reported;
    const auto failure = install ([&] (int percent) { reported.push_back (percent); });

    const auto expected = "Couldn't create data-path:\n" + layout.data.getFullPathName() + "\n\nReason:\n";
    // Only the beginning is compared, as the system words the rest in its own way; the next check
    // makes sure that there is a rest.
    EXPECT_TRUE (failure.startsWith (expected)) << failure;
    EXPECT_GT (failure.length(), expected.length()) << "the system's message follows";
    EXPECT_TRUE (reported.empty());
    // Both folders were made empty by SetUp, so the count also finds working files and subfolders.
    EXPECT_EQ (layout.max.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (layout.vst3.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The names beside a target are longer than its own; the lengths are the
// system's count (an emoji is two units on Windows, four bytes elsewhere),
// and the run says so before it replaces the first file, wherever the long
// path is: the device comes first, so a later file's folder shows it.
TEST_F (FileInstallation, APathTooLongForTheNamesBesideItIsRefusedBeforeAnyFileIsReplaced)
{
    // The member pointers name the root to lengthen and the file whose path is measured, so one
    // loop can stretch any of the three roots. The distance is positive: the target's own path
    // fits, and what does not fit are the longer names beside it.
    struct Case
    {
        const char* name;
        const char* filler;
        juce::File Layout::*folder;
        juce::File (Layout::*target)() const;
        int shorterThanTheLimitBy;
    };

    const auto emoji = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9");
    const Case cases[] = {
        { "plug-in", "d", &Layout::vst3, &Layout::plugin, 10 },
        { "plug-in in emoji", "emoji", &Layout::vst3, &Layout::plugin, 10 },
        { "manual", "d", &Layout::data, &Layout::manual, 10 },
        { "manual in emoji", "emoji", &Layout::data, &Layout::manual, 10 },
        // Two characters longer than the device's, whose own names still fit.
        { "old device", "d", &Layout::max, &Layout::oldDevice, 27 },
    };

    // Each case lengthens one root, so the next must start from the layout as SetUp made it.
    const auto base = layout;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        layout = base;
        // The word "emoji" in the table is a marker for the character above and is not itself used
        // in a path.
        const auto filler = juce::String (c.filler) == "emoji" ? emoji : juce::String (c.filler);
        // The part of the target's path below the root, separator included. For the plug-in that
        // is 12 units: 11 for Quibor.vst3 and one for the separator. With a limit of L the folder
        // then gets L - 10 - 12 units, and the target ends at L - 10.
        const auto below = FileSystem::pathLength ((layout.*(c.target))()) - FileSystem::pathLength (layout.*(c.folder));
        layout.*(c.folder) =
            folderOfPathLength (scratch.getChildFile (c.name), FileSystem::longestPath() - c.shorterThanTheLimitBy - below, filler);
        const auto target = (layout.*(c.target))();
        ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (layout.max.createDirectory().wasOk());
        // Both names of the device get an earlier copy, so that a replacement of the one or a
        // removal of the other would show.
        writeFile (layout.device(), earlierCopy);
        writeFile (layout.oldDevice(), earlierCopy);
        // Makes sure that the folder came out at the planned length; otherwise the case could pass
        // or fail for another reason. In the old device's case this is L - 27, which puts the
        // device at L - 29: a suffix of 28 units takes the first one over the limit and leaves the
        // second one under it.
        ASSERT_EQ (FileSystem::pathLength (target), FileSystem::longestPath() - c.shorterThanTheLimitBy);

        std::vector<int> reported;
        const auto failure = install ([&] (int percent) { reported.push_back (percent); });

        EXPECT_TRUE (failure.startsWith ("Couldn't copy new file:\n" + target.getFullPathName() + "\n\nReason:\nThe path is too long: "))
            << failure;
        // A device replaced and then put back would leave the same bytes; the
        // steps tell that the run got that far.
        EXPECT_TRUE (reported.empty()) << "the run went on to step " << reported.back() << " first";
        EXPECT_EQ (readBytes (layout.device()), earlierCopy.toStdString());
        EXPECT_EQ (readBytes (layout.oldDevice()), earlierCopy.toStdString());
    }
}

// Calls extractArchive directly, without the checks that a whole run makes first, so the refusals
// must come from the extraction itself.
TEST_F (FileInstallation, ExtractingOntoAReadOnlyFileOrAFolderIsRefused)
{
    ASSERT_NO_FATAL_FAILURE (writeEarlierCopy (layout.device(), true));
    ASSERT_NO_FATAL_FAILURE (makeBundleFolder (layout.plugin()));

    const struct
    {
        juce::File target;
        const char* archive;
        int size;
        const char* refusal;
    } cases[] = {
        { layout.device(), BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize, "Access denied." },
        { layout.plugin(), BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize,
          "A folder of the same name is in the way; it was left as it is." },
    };

    for (const auto& c : cases)
    {
        try
        {
            extractArchive (c.target, c.archive, (size_t) c.size);
            // ADD_FAILURE records the miss and goes on to the next case, where FAIL would leave
            // the test.
            ADD_FAILURE() << "no exception for " << c.target.getFileName();
        }
        catch (const string_exception& e)
        {
            EXPECT_STREQ (e.what(), c.refusal);
        }
    }

    EXPECT_EQ (readBytes (layout.device()), earlierCopy.toStdString());
    // The file inside shows that the folder was neither emptied nor made anew.
    EXPECT_EQ (readBytes (layout.plugin().getChildFile ("Contents/moduleinfo.json")), "{}");
    expectNoTemporaryFiles();
}

// A damaged or planted archive must not write beside the folder it is unpacked into.
TEST_F (FileInstallation, AnArchiveEntryOutsideTheFolderIsRefused)
{
    juce::ZipFile::Builder builder;
    // The builder takes over the stream and deletes it. The 7 is the length of the text, and true
    // makes the stream keep its own copy.
    builder.addEntry (new juce::MemoryInputStream ("planted", 7, true), 0, "../planted.dll", juce::Time::getCurrentTime());
    juce::MemoryOutputStream archive;
    ASSERT_TRUE (builder.writeToStream (archive, nullptr));

    try
    {
        extractArchive (layout.plugin(), archive.getData(), archive.getDataSize());
        FAIL() << "no exception";
    }
    catch (const string_exception& e)
    {
        EXPECT_TRUE (juce::String::fromUTF8 (e.what()).contains ("lies outside the folder")) << e.what();
    }

    // The plug-in lies in scratch/VST3, so from its folder ../planted.dll leads to
    // scratch/planted.dll.
    EXPECT_FALSE (scratch.getChildFile ("planted.dll").exists());
}

TEST_P (FileInstallationOnAFullDisk, ReportsTheFullDiskAndKeepsTheEarlierCopyWhole)
{
    if (! FileSizeLimit::isAvailable())
        GTEST_SKIP() << "the system cannot limit file sizes";

    const auto& param = GetParam();
    const auto cutShort = param.cutShort (layout);
    ASSERT_TRUE (cutShort.getParentDirectory().createDirectory().wasOk());
    // Written before the limit begins, since 13 characters times 30000 make 390000 bytes, more
    // than the 300000 allowed later. Had the run damaged this file, it could not have written it
    // again.
    ASSERT_TRUE (cutShort.replaceWithText (bigEarlierCopy));
    // Declared outside the callback, because the disk must stay full after the callback has
    // returned.
    std::unique_ptr<FileSizeLimit> limit;

    // Called once before the run and then at each reported step, so one function serves both rows:
    // the limit begins where the percentage matches.
    auto fillDiskAt = [&] (int percent)
    {
        if (percent == param.fullFromProgress)
            limit = std::make_unique<FileSizeLimit> (roomOnDisk);
    };

    // Starts the limit for the plug-in's row; for the manual's row, which waits for 75, it does
    // nothing.
    fillDiskAt (0);

    std::vector<int> reported;
    const auto failure = install (
        [&] (int percent)
        {
            reported.push_back (percent);
            fillDiskAt (percent);
        });
    // Lifted before the checks, because the limit holds for the files of the whole test process
    // and not just for the installer's.
    limit.reset();

    // The first line of the reason stays; the system's own words follow it.
    const auto expected = "Couldn't copy new file:\n" + cutShort.getFullPathName() + "\n\nReason:\nFailed to write\n";
    EXPECT_TRUE (failure.startsWith (expected)) << failure;
    EXPECT_GT (failure.length(), expected.length()) << failure;
    EXPECT_EQ (reported, param.progress);
    // There was no device before this run, so taking it back means that the file is gone.
    EXPECT_FALSE (layout.device().exists()) << "the device written before the failure was not taken back";
    EXPECT_EQ (readBytes (cutShort), bigEarlierCopy.toStdString());
    expectNoTemporaryFiles();
}

INSTANTIATE_TEST_SUITE_P (Install, FileInstallationOnAFullDisk, testing::ValuesIn (diskFullCases));

// A program that takes the new plug-in at once (a host's scanner) keeps it
// from being put back after a later failure: the user is told which file is
// which version, and the next run, with the holder gone, finishes the job.
TEST_F (FileInstallation, ARestoreThatCannotFinishSaysWhatItLeftAndTheNextRunFinishes)
{
    if (! FileSizeLimit::isAvailable())
        GTEST_SKIP() << "the system cannot limit file sizes";

    for (const auto& file : { layout.device(), layout.plugin(), layout.manual() })
        writeFile (file, earlierCopy);

    // Both outlive the callback: the file has to stay held and the disk full while the run fails
    // and tries to put the files back.
    std::unique_ptr<HeldFile> scanner;
    std::unique_ptr<FileSizeLimit> fullDisk;
    const auto failure = install (
        [&] (int percent)
        {
            // At 75 the new plug-in is in its place and the manual is still to come, so the
            // failure falls between the two.
            if (percent != 75)
                return;

            scanner = std::make_unique<HeldFile> (layout.plugin());
            // The manual's 475816 bytes cannot fit into 1024, so the next write fails.
            fullDisk = std::make_unique<FileSizeLimit> (1024);
        });
    fullDisk.reset();

    // If the plug-in were not really held, it could be put back and the checks below would test
    // something else.
    ASSERT_TRUE (scanner != nullptr && scanner->isHolding());
    const auto firstFailure = "Couldn't copy new file:\n" + layout.manual().getFullPathName() + "\n\nReason:\nFailed to write\n";
    EXPECT_TRUE (failure.startsWith (firstFailure)) << failure;
    // The list has the plug-in before the device and leaves out the manual, which was never
    // replaced. The text is compared as one piece, so another file or another order fails.
    EXPECT_TRUE (failure.contains ("\n\nThe earlier files could not all be put back. The installer left them so:\n"
                                   + layout.plugin().getFullPathName() + ": the new version\n" + layout.device().getFullPathName()
                                   + ": the earlier version\n\nRun the installer again to finish the installation."))
        << failure;
    EXPECT_EQ (readBytes (layout.device()), earlierCopy.toStdString());
    EXPECT_EQ (readBytes (layout.plugin()), entryOf (BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize));
    EXPECT_EQ (readBytes (layout.manual()), earlierCopy.toStdString());

    scanner.reset();
    // An empty callback, as the steps do not matter here. The files left by the first run, one new
    // and two earlier ones, must not get in the way.
    EXPECT_EQ (install ({}), juce::String());
    expectAfter (layout.device(), After::installed, entryOf (BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize));
    expectAfter (layout.plugin(), After::installed, entryOf (BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize));
    expectNoTemporaryFiles();
}

TEST_F (FileInstallation, AHelpFolderThatCannotBeCreatedStopsBeforeAnyFileIsReplaced)
{
    ASSERT_NO_FATAL_FAILURE (writeEarlierCopy (layout.device(), false));
    // The data path is there, but as a file: nothing can be created inside it.
    writeFile (layout.data, "a file where the data folder should be");

    std::vector<int> reported;
    const auto failure = install ([&] (int percent) { reported.push_back (percent); });

    // The text names the help folder, whereas a data path below a file is reported as the data
    // path itself.
    const auto expected = "Couldn't create help-path:\n" + layout.data.getChildFile ("help").getFullPathName() + "\n\nReason:\n";
    EXPECT_TRUE (failure.startsWith (expected)) << failure;
    EXPECT_GT (failure.length(), expected.length()) << "the system's message follows";
    // Step 25 has been reported by now, yet the device still has its earlier bytes: this step
    // comes before the first replacement.
    EXPECT_EQ (reported, (std::vector<int> { 25 }));
    expectAfter (layout.device(), After::earlierCopy, {});
    expectAfter (layout.plugin(), After::missing, {});
    EXPECT_EQ (readBytes (layout.data), "a file where the data folder should be");
}

TEST_F (FileInstallation, TemporaryFilesOfAKilledRunAreRemovedAndNothingElse)
{
    // The first run makes the folders and the finished files, so that the leftovers lie beside
    // them as after a killed run.
    ASSERT_EQ (install (nullptr), juce::String());

    // The target's full name, a fixed marker and 16 hexadecimal digits form the name of a
    // leftover.
    const auto leftover = [] (const juce::File& target)
    { return target.getSiblingFile (target.getFileName() + ".quibor-new-0123456789abcdef"); };
    // Near misses that must stay: a target's name with another ending, another device in the same
    // folder, and the marker behind a name that is no target's.
    const juce::File others[] = { layout.vst3.getChildFile ("Quibor.vst3.bak"), layout.max.getChildFile ("Other.amxd"),
                                  layout.manual().getSiblingFile ("notes.quibor-new-1") };

    for (const auto& target : { layout.device(), layout.plugin(), layout.manual() })
        writeFile (leftover (target), "cut short by a killed run");

    for (const auto& other : others)
        writeFile (other, "the user's own file");

    ASSERT_EQ (install (nullptr), juce::String());

    for (const auto& target : { layout.device(), layout.plugin(), layout.manual() })
        EXPECT_FALSE (leftover (target).exists()) << target.getFileName();

    for (const auto& other : others)
        EXPECT_EQ (readBytes (other), "the user's own file") << other.getFileName();

    expectNoTemporaryFiles();
}

// Windows refuses a file for reasons of its own too (an access list,
// Controlled Folder Access), which neither Wine nor Linux can stage.
TEST (CannotDeleteText, NamesTheHoldersOrElseGivesTheSystemsReason)
{
    // A juce::File wants a full path in the system's own form, so the test asks which form counts
    // as full here. The file is never made; just its path enters the text.
    const juce::File file (FileSystem::isFullPath ("/VST3") ? "/VST3/Quibor.vst3" : "C:\\VST3\\Quibor.vst3");
    const auto head = "Couldn't delete existing file:\n" + file.getFullPathName();

    // Holders has three states: names give their own sentence, an empty list still means that the
    // file is in use, and no list leaves the system's reason. In the first row the reason is
    // filled in too, but the holder wins. With neither list nor reason, the head stands alone.
    const struct
    {
        const char* name;
        std::optional<juce::StringArray> holders;
        const char* reason;
        juce::String text;
    } cases[] = {
        { "held by a program", juce::StringArray { "REAPER" }, "Access is denied.",
          head + "\n\nIt is in use by REAPER. Close it, then install again." },
        { "held by nobody the system names", juce::StringArray(), "",
          head + "\n\nIt is in use by another program, such as a DAW that has loaded it. Close it, then install again." },
        { "refused by an access list", std::nullopt, "Access is denied.", head + "\n\nReason:\nAccess is denied." },
        { "read-only", std::nullopt, "", head },
    };

    for (const auto& c : cases)
        EXPECT_EQ (cannotDeleteText (file, c.holders, c.reason), c.text) << c.name;
}

TEST (InUseParagraph, NamesWhatTheSystemNamesOrSpeaksOfADaw)
{
    // The rows go through the wording by count: none gives the general sentence, one gives "Close
    // it", and two or more give "Close them". With three names a comma separates the first two,
    // and "and" without a comma comes before the last.
    const struct
    {
        juce::StringArray programs;
        const char* paragraph;
    } cases[] = {
        { {}, "It is in use by another program, such as a DAW that has loaded it. Close it, then install again." },
        { { "Ableton Live 12 Suite" }, "It is in use by Ableton Live 12 Suite. Close it, then install again." },
        { { "Ableton Live 12 Suite", "Bitwig Studio" },
          "It is in use by Ableton Live 12 Suite and Bitwig Studio. Close them, then install again." },
        { { "Ableton Live 12 Suite", "Bitwig Studio", "REAPER" },
          "It is in use by Ableton Live 12 Suite, Bitwig Studio and REAPER. Close them, then install again." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (inUseParagraph (c.programs), juce::String (c.paragraph));
}
