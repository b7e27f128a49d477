#include "FileSizeLimit.h"

#include "app/string_exception.h"
#include "install/FileInstallation.h"
#include "resources/BinaryData.h"
#include "support/Sandbox.h"

#include <vector>

namespace
{
    struct Layout
    {
        juce::File max, vst3, data;

        juce::File device() const { return max.getChildFile ("=(Quibor)=.amxd"); }
        juce::File oldDevice() const { return max.getChildFile ("-=(QUIBOR)=-.amxd"); }
        juce::File plugin() const { return vst3.getChildFile ("Quibor.vst3"); }
        juce::File manual() const { return data.getChildFile ("help").getChildFile ("Quibor_User_Manual_en.pdf"); }
    };

    // What a path holds after the installation.
    enum class After
    {
        installed,
        earlierCopy,
        missing,
        folder
    };

    const juce::String earlierCopy ("earlier copy");

    void writeEarlierCopy (const juce::File& file, bool readOnly)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (earlierCopy));
        ASSERT_TRUE (file.setReadOnly (readOnly));
    }

    void makeBundleFolder (const juce::File& folder)
    {
        ASSERT_TRUE (folder.getChildFile ("Contents").createDirectory().wasOk());
        ASSERT_TRUE (folder.getChildFile ("Contents").getChildFile ("moduleinfo.json").replaceWithText ("{}"));
    }

    struct InstallCase
    {
        const char* name;
        void (*arrange) (const Layout&);
        // The exact failure text, or its beginning when the reason is the system's; empty on success.
        juce::String (*failure) (const Layout&);
        bool failureEndsInReason;
        std::vector<int> progress;
        After device, oldDevice, plugin, manual;
    };

    std::ostream& operator<< (std::ostream& stream, const InstallCase& installCase)
    {
        return stream << installCase.name;
    }

    const std::vector<int> allSteps { 25, 50, 75, 100 };

    const InstallCase installCases[] = {
        { "freshFolders",
          [] (const Layout&) {},
          nullptr, false, allSteps,
          After::installed, After::missing, After::installed, After::installed },
        { "earlierCopiesAreReplaced",
          [] (const Layout& l) { writeEarlierCopy (l.device(), false); writeEarlierCopy (l.plugin(), false); writeEarlierCopy (l.manual(), false); },
          nullptr, false, allSteps,
          After::installed, After::missing, After::installed, After::installed },
        { "oldDeviceNameIsRemoved",
          [] (const Layout& l) { writeEarlierCopy (l.oldDevice(), false); },
          nullptr, false, allSteps,
          After::installed, After::missing, After::installed, After::installed },
        { "readOnlyOldDeviceIsLeft",
          [] (const Layout& l) { writeEarlierCopy (l.oldDevice(), true); },
          nullptr, false, allSteps,
          After::installed, After::earlierCopy, After::installed, After::installed },
        { "readOnlyDevice",
          [] (const Layout& l) { writeEarlierCopy (l.device(), true); writeEarlierCopy (l.oldDevice(), false); },
          [] (const Layout& l) { return "Couldn't delete existing file:\n" + l.device().getFullPathName(); }, false, { 25 },
          After::earlierCopy, After::earlierCopy, After::missing, After::missing },
        { "readOnlyPlugin",
          [] (const Layout& l) { writeEarlierCopy (l.plugin(), true); },
          [] (const Layout& l) { return "Couldn't delete existing file:\n" + l.plugin().getFullPathName(); }, false, { 25, 50 },
          After::installed, After::missing, After::earlierCopy, After::missing },
        { "readOnlyManual",
          [] (const Layout& l) { writeEarlierCopy (l.manual(), true); },
          [] (const Layout& l) { return "Couldn't delete existing file:\n" + l.manual().getFullPathName(); }, false, { 25, 50, 75 },
          After::installed, After::missing, After::installed, After::earlierCopy },
        { "bundleFolderInPlaceOfPlugin",
          [] (const Layout& l) { makeBundleFolder (l.plugin()); },
          [] (const Layout& l) { return "Couldn't copy new file:\n" + l.plugin().getFullPathName() + "\n\nReason:\n"; }, true, { 25, 50 },
          After::installed, After::missing, After::folder, After::missing },
        { "folderInPlaceOfManual",
          [] (const Layout& l) { ASSERT_TRUE (l.manual().createDirectory().wasOk()); },
          [] (const Layout& l) { return "Couldn't copy new file:\n" + l.manual().getFullPathName() + "\n\nReason:\nFailed to open"; }, false, { 25, 50, 75 },
          After::installed, After::missing, After::installed, After::folder },
    };

    class FileInstallation : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            layout = { scratch.getChildFile ("Max"), scratch.getChildFile ("VST3"), scratch.getChildFile ("Data") };
            ASSERT_TRUE (layout.max.createDirectory().wasOk());
            ASSERT_TRUE (layout.vst3.createDirectory().wasOk());
        }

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
            try
            {
                installFiles (settings(), std::move (progress));
            }
            catch (const string_exception& e)
            {
                return juce::String::fromUTF8 (e.what());
            }

            return {};
        }

        static std::string entryOf (const char* archive, int size)
        {
            juce::MemoryInputStream stream (archive, (size_t) size, false);
            juce::ZipFile zip (stream);
            std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
            juce::MemoryBlock bytes;
            entry->readIntoMemoryBlock (bytes);
            return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
        }

        static void expectAfter (const juce::File& file, After after, const std::string& installedBytes)
        {
            SCOPED_TRACE (file.getFileName());

            switch (after)
            {
                case After::installed:
                    EXPECT_TRUE (file.existsAsFile());
                    EXPECT_TRUE (readBytes (file) == installedBytes) << "the file's bytes differ from the payload";
                    break;
                case After::earlierCopy:
                    EXPECT_EQ (readBytes (file), earlierCopy.toStdString());
                    break;
                case After::missing:
                    EXPECT_FALSE (file.exists());
                    break;
                case After::folder:
                    EXPECT_TRUE (file.isDirectory());
                    break;
            }
        }

        Layout layout;
    };

    class FileInstallationSituations : public FileInstallation,
                                       public testing::WithParamInterface<InstallCase>
    {
    };

    // Room for the device, not for the plug-in or the manual.
    constexpr juce::int64 roomOnDisk = 300000;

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

    const DiskFullCase diskFullCases[] = {
        { "plugin", 0, [] (const Layout& l) { return l.plugin(); }, { 25, 50 } },
        { "manual", 75, [] (const Layout& l) { return l.manual(); }, { 25, 50, 75 } },
    };

    class FileInstallationOnAFullDisk : public FileInstallation,
                                        public testing::WithParamInterface<DiskFullCase>
    {
    };
}

TEST_P (FileInstallationSituations, LeavesTheFilesAndReportsAsExpected)
{
    const auto& param = GetParam();
    param.arrange (layout);

    std::vector<int> reported;
    const auto failure = install ([&] (int percent) { reported.push_back (percent); });

    const auto expected = param.failure == nullptr ? juce::String() : param.failure (layout);

    if (param.failureEndsInReason)
    {
        EXPECT_TRUE (failure.startsWith (expected)) << failure;
        EXPECT_GT (failure.length(), expected.length()) << "the reason follows";
    }
    else
    {
        EXPECT_EQ (failure, expected);
    }

    EXPECT_EQ (reported, param.progress);

    expectAfter (layout.device(), param.device, entryOf (BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize));
    expectAfter (layout.oldDevice(), param.oldDevice, {});
    expectAfter (layout.plugin(), param.plugin, entryOf (BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize));
    expectAfter (layout.manual(), param.manual, { BinaryData::Quibor_User_Manual_en_pdf, (size_t) BinaryData::Quibor_User_Manual_en_pdfSize });
}

INSTANTIATE_TEST_SUITE_P (Install, FileInstallationSituations, testing::ValuesIn (installCases));

TEST_F (FileInstallation, FreshFoldersHoldExactlyTheThreeFilesOfTheirSizes)
{
    ASSERT_EQ (install (nullptr), juce::String()) << "an empty callback is allowed";

    const auto files = scratch.findChildFiles (juce::File::findFiles, true);
    ASSERT_EQ (files.size(), 3);
    EXPECT_EQ (layout.device().getSize(), 233854);
    EXPECT_EQ (layout.plugin().getSize(), 6379520);
    EXPECT_EQ (layout.manual().getSize(), 475816);
}

TEST_F (FileInstallation, DataPathThatCannotBeCreatedStopsBeforeAnythingIsWritten)
{
    writeFile (scratch.getChildFile ("blocker"), "a file where a folder is needed");
    layout.data = scratch.getChildFile ("blocker").getChildFile ("Data");

    std::vector<int> reported;
    const auto failure = install ([&] (int percent) { reported.push_back (percent); });

    const auto expected = "Couldn't create data-path:\n" + layout.data.getFullPathName() + "\n\nReason:\n";
    EXPECT_TRUE (failure.startsWith (expected)) << failure;
    EXPECT_GT (failure.length(), expected.length()) << "the system's message follows";
    EXPECT_TRUE (reported.empty());
    EXPECT_EQ (layout.max.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (layout.vst3.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (FileInstallation, ExtractingOntoAReadOnlyFileIsRefused)
{
    writeEarlierCopy (layout.device(), true);

    try
    {
        extractArchive (layout.device(), BinaryData::Quibor_Max_zip, (size_t) BinaryData::Quibor_Max_zipSize);
        FAIL() << "no exception";
    }
    catch (const string_exception& e)
    {
        EXPECT_STREQ (e.what(), "Access denied.");
    }

    EXPECT_EQ (readBytes (layout.device()), earlierCopy.toStdString());
}

TEST_P (FileInstallationOnAFullDisk, ReportsAFileCutShortInsteadOfSuccess)
{
    if (! FileSizeLimit::isAvailable())
        GTEST_SKIP() << "the system cannot limit file sizes";

    const auto& param = GetParam();
    std::unique_ptr<FileSizeLimit> limit;

    auto fillDiskAt = [&] (int percent)
    {
        if (percent == param.fullFromProgress)
            limit = std::make_unique<FileSizeLimit> (roomOnDisk);
    };

    fillDiskAt (0);

    std::vector<int> reported;
    const auto failure = install ([&] (int percent) { reported.push_back (percent); fillDiskAt (percent); });
    limit.reset();

    EXPECT_EQ (failure, "Couldn't copy new file:\n" + param.cutShort (layout).getFullPathName() + "\n\nReason:\nFailed to write");
    EXPECT_EQ (reported, param.progress);
    EXPECT_EQ (layout.device().getSize(), 233854);
}

INSTANTIATE_TEST_SUITE_P (Install, FileInstallationOnAFullDisk, testing::ValuesIn (diskFullCases));
