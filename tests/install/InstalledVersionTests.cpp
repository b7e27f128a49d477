#include "FileSizeLimit.h"
#include "environment/Environment.h"
#include "environment/Log.h"
#include "install/InstalledVersion.h"
#include "support/Sandbox.h"

#include <ostream>

namespace
{
    class InstalledVersionRecord : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            dataFolder = scratch.getChildFile ("data location");
            ASSERT_TRUE (dataFolder.createDirectory().wasOk());
            Environment::logDir = scratch.getChildFile ("log");
            ASSERT_TRUE (Environment::logDir.createDirectory().wasOk());
            resetLogForTesting();
        }

        juce::String logText() const { return Environment::logDir.getChildFile ("quibor.log").loadFileAsString(); }

        juce::File record() const { return InstalledVersion::recordFile (dataFolder); }

        // JUCE deletes a file that is replaced with no bytes; an empty record is made as such.
        bool writeRecord (const std::string& bytes) const
        {
            return bytes.empty() ? record().create().wasOk() : record().replaceWithData (bytes.data(), bytes.size());
        }

        /** The data folder holds the record alone: no temporary file stayed beside it. */
        void expectOnlyTheRecord() const
        {
            for (const auto& entry : juce::RangedDirectoryIterator (dataFolder, false, "*", juce::File::findFilesAndDirectories))
                EXPECT_EQ (entry.getFile(), record());
        }

        juce::File dataFolder;
    };

    // The read limit is 64 bytes; padding the line keeps it a version.
    std::string paddedTo (size_t bytes)
    {
        const std::string version ("1.3.29");
        return version + std::string (bytes - version.size() - 1, ' ') + "\n";
    }

    struct RecordCase
    {
        const char* name;
        std::string bytes;
        const char* version;
    };

    void PrintTo (const RecordCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const RecordCase readableRecords[] = {
        { "Plain", "1.3.29\n", "1.3.29" },
        { "FourParts", "1.3.29.2\n", "1.3.29.2" },
        { "Beta", "2.0.0.5b\n", "2.0.0.5 (Beta)" },
        { "NoLineEnd", "1.4.0", "1.4.0" },
        { "WindowsLineEnd", "1.4.0\r\n", "1.4.0" },
        { "AllZero", "0.0.0\n", "" },
        { "AtTheReadLimit", paddedTo (64), "1.3.29" },
    };

    const RecordCase damagedRecords[] = {
        { "Empty", "", "" },
        { "Words", "version one\n", "" },
        { "TwoParts", "1.4\n", "" },
        { "FiveParts", "1.3.29.1.1\n", "" },
        { "EmptyPart", "1..3\n", "" },
        { "Signed", "1.-3.29\n", "" },
        { "TrailingText", "1.3.29 (Beta)\n", "" },
        { "HugeNumber", "1.3.29999999999\n", "" },
        { "NulBytes", std::string ("1.3\0.29\n", 8), "" },
        { "Long", std::string (4096, '1'), "" },
        { "OverTheReadLimit", paddedTo (65), "" },
    };

    class ReadableRecord : public InstalledVersionRecord, public testing::WithParamInterface<RecordCase>
    {};
    class DamagedRecord : public InstalledVersionRecord, public testing::WithParamInterface<RecordCase>
    {};
}

TEST_P (ReadableRecord, GivesItsVersion)
{
    const auto& c = GetParam();
    ASSERT_TRUE (writeRecord (c.bytes));

    EXPECT_EQ (InstalledVersion::read (dataFolder).toString(), c.version);
    EXPECT_EQ (logText(), "");
}

INSTANTIATE_TEST_SUITE_P (Cases, ReadableRecord, testing::ValuesIn (readableRecords),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_P (DamagedRecord, CountsAsNoVersionAndIsLogged)
{
    const auto& c = GetParam();
    ASSERT_TRUE (writeRecord (c.bytes));

    EXPECT_TRUE (InstalledVersion::read (dataFolder).isEmpty());
    EXPECT_TRUE (logText().contains ("installed version is ignored")) << logText();
}

INSTANTIATE_TEST_SUITE_P (Cases, DamagedRecord, testing::ValuesIn (damagedRecords),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (InstalledVersionRecord, NoRecordIsNoVersionAndNothingToLog)
{
    EXPECT_TRUE (InstalledVersion::read (dataFolder).isEmpty());
    EXPECT_TRUE (InstalledVersion::read (scratch.getChildFile ("missing location")).isEmpty());
    EXPECT_EQ (logText(), "");
}

TEST_F (InstalledVersionRecord, AFolderInPlaceOfTheRecordIsNoVersion)
{
    ASSERT_TRUE (record().createDirectory().wasOk());

    EXPECT_TRUE (InstalledVersion::read (dataFolder).isEmpty());
    EXPECT_TRUE (logText().contains ("not a regular file")) << logText();
}

TEST_F (InstalledVersionRecord, WhatIsWrittenIsReadBack)
{
    for (const auto* text : { "1.3.29", "1.3.29.4", "2.0.0b", "2.0.0.5B", "10.20.30" })
    {
        SCOPED_TRACE (text);
        const auto version = parseVersion (text);
        ASSERT_TRUE (InstalledVersion::write (dataFolder, version));

        const auto readBack = InstalledVersion::read (dataFolder);
        EXPECT_EQ (readBack, version);
        EXPECT_EQ (readBack.isBeta, version.isBeta);
    }

    EXPECT_EQ (dataFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (logText(), "");
}

TEST_F (InstalledVersionRecord, AWriteRefusedInPlaceKeepsTheEarlierRecordAndIsLogged)
{
    ASSERT_TRUE (InstalledVersion::write (dataFolder, parseVersion ("1.3.28")));
    ASSERT_TRUE (record().setReadOnly (true, false));

    EXPECT_FALSE (InstalledVersion::write (dataFolder, parseVersion ("1.3.29")));
    EXPECT_TRUE (logText().contains ("could not be recorded")) << logText();
    EXPECT_EQ (InstalledVersion::read (dataFolder).toString(), "1.3.28");
    expectOnlyTheRecord();
}

TEST_F (InstalledVersionRecord, AWriteCutShortByAFullDiskKeepsTheEarlierRecord)
{
    if (! FileSizeLimit::isAvailable())
        GTEST_SKIP() << "file sizes cannot be limited here";

    ASSERT_TRUE (InstalledVersion::write (dataFolder, parseVersion ("1.3.28")));

    {
        // Room for part of the new line only (and of the log's, which is not looked at).
        const FileSizeLimit limit (3);
        EXPECT_FALSE (InstalledVersion::write (dataFolder, parseVersion ("1.3.29")));
    }

    EXPECT_EQ (InstalledVersion::read (dataFolder).toString(), "1.3.28");
    expectOnlyTheRecord();
}
