#include "environment/Environment.h"
#include "environment/Log.h"
#include "support/Link.h"
#include "support/Sandbox.h"

#include <regex>

namespace
{
    class LogFile : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            Environment::logDir = scratch.getChildFile ("log");
            ASSERT_TRUE (Environment::logDir.createDirectory().wasOk());
            logFile = Environment::logDir.getChildFile ("quibor.log");
        }

        juce::File logFile;
    };

    const std::string timeStamp = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})";
}

TEST_F (LogFile, OneCallWritesOneLineInTheExactLayout)
{
    writeLog ("checkIntegrity failed", "DatabaseQuibor.createBackup");

    const std::regex line (timeStamp + R"(\|\.\.0000\|\+\+\|checkIntegrity failed \(DatabaseQuibor\.createBackup\)\r\n)");
    EXPECT_TRUE (std::regex_match (readBytes (logFile), line)) << readBytes (logFile);
}

TEST_F (LogFile, DetailLinesShareTheTimeStampAndSource)
{
    writeLog ("no such table: Settings", "Database.execute", { "SELECT 1;", "second detail" });

    const auto content = readBytes (logFile);
    const std::regex threeLines ("(" + timeStamp
                                 + R"()\|\.\.0000\|\+\+\|no such table: Settings \(Database\.execute\)\r\n)"
                                   R"(\1\|\.\.0000\|\+\+\|SELECT 1; \(Database\.execute\)\r\n)"
                                   R"(\1\|\.\.0000\|\+\+\|second detail \(Database\.execute\)\r\n)");
    EXPECT_TRUE (std::regex_match (content, threeLines)) << content;
}

TEST_F (LogFile, AppendsAfterTheLastByteOfAnExistingFile)
{
    writeFile (logFile, "written by the product\r\nunfinished line");

    writeLog ("message", "Source.method");

    const auto content = readBytes (logFile);
    const std::regex continued (R"(written by the product\r\nunfinished line)" + timeStamp
                                + R"(\|\.\.0000\|\+\+\|message \(Source\.method\)\r\n)");
    EXPECT_TRUE (std::regex_match (content, continued)) << content;
}

// A second name that another account gave the log would have the
// administrator append to a file of that account's choosing.
TEST_F (LogFile, ALogWithASecondNameIsNotAppendedTo)
{
    const auto elsewhere = scratch.getChildFile ("elsewhere.txt");
    writeFile (elsewhere, "someone else's file");
    ASSERT_TRUE (makeHardLink (elsewhere, logFile));

    writeLog ("message", "Source.method");

    EXPECT_EQ (readBytes (elsewhere), "someone else's file");
}

TEST_F (LogFile, TextsAreWrittenAsUtf8WithoutAByteOrderMark)
{
    writeLog (juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f"
                                      "e"),
              "Source.method");

    const auto content = readBytes (logFile);
    EXPECT_NE (content.rfind ("\xef\xbb\xbf", 0), 0u);
    EXPECT_NE (content.find ("|++|Gr\xc3\xbc\xc3\x9f"
                             "e (Source.method)\r\n"),
               std::string::npos)
        << content;
}

TEST_F (LogFile, AMissingLogFolderIsSilentAndCreatesNothing)
{
    ASSERT_TRUE (Environment::logDir.deleteRecursively());

    writeLog ("message", "Source.method", { "detail" });

    EXPECT_FALSE (Environment::logDir.exists());
}

// A line counts as written once a file took it; one that still reaches the
// log once the folder is known went nowhere before, whatever the process may write.
TEST_F (LogFile, AnEmptyLogFolderNeverWritesAnywhere)
{
    const auto logDir = Environment::logDir;
    Environment::logDir = juce::File();

    writeLog ("message", "Source.method");
    writeKeptLogLines();

    Environment::logDir = logDir;
    writeKeptLogLines();

    const std::regex once (timeStamp + R"(\|\.\.0000\|\+\+\|message \(Source\.method\)\r\n)");
    EXPECT_TRUE (std::regex_match (readBytes (logFile), once)) << readBytes (logFile);
}

TEST_F (LogFile, LinesFromBeforeTheLogFolderIsKnownGoFirstInTheSameLayout)
{
    const auto logDir = Environment::logDir;
    Environment::logDir = juce::File();

    writeLog ("early", "Source.first", { "early detail" });
    writeLog ("second", "Source.second");
    EXPECT_FALSE (logFile.exists());

    Environment::logDir = logDir;
    writeLog ("later", "Source.later");

    const auto content = readBytes (logFile);
    const std::regex fourLines ("(" + timeStamp
                                + R"()\|\.\.0000\|\+\+\|early \(Source\.first\)\r\n)"
                                  R"(\1\|\.\.0000\|\+\+\|early detail \(Source\.first\)\r\n)"
                                + timeStamp + R"(\|\.\.0000\|\+\+\|second \(Source\.second\)\r\n)" + timeStamp
                                + R"(\|\.\.0000\|\+\+\|later \(Source\.later\)\r\n)");
    EXPECT_TRUE (std::regex_match (content, fourLines)) << content;
}

TEST_F (LogFile, LinesKeptWhileTheFolderIsMissingAreWrittenOnceItIsThere)
{
    ASSERT_TRUE (Environment::logDir.deleteRecursively());

    writeLog ("while missing", "Source.method");
    writeKeptLogLines();
    EXPECT_FALSE (Environment::logDir.exists());

    ASSERT_TRUE (Environment::logDir.createDirectory().wasOk());
    writeKeptLogLines();
    writeKeptLogLines();

    const std::regex once (timeStamp + R"(\|\.\.0000\|\+\+\|while missing \(Source\.method\)\r\n)");
    EXPECT_TRUE (std::regex_match (readBytes (logFile), once)) << readBytes (logFile);
}

TEST_F (LogFile, NothingKeptWritesNoFile)
{
    writeKeptLogLines();

    EXPECT_FALSE (logFile.exists());
}

TEST_F (LogFile, TheFileIsFixedByTheFirstCall)
{
    writeLog ("first", "Source.method");

    const auto laterFolder = scratch.getChildFile ("later");
    ASSERT_TRUE (laterFolder.createDirectory().wasOk());
    Environment::logDir = laterFolder;

    writeLog ("second", "Source.method");

    EXPECT_FALSE (laterFolder.getChildFile ("quibor.log").exists());
    EXPECT_NE (readBytes (logFile).find ("|second (Source.method)"), std::string::npos);
}

TEST_F (LogFile, TheBuildTagIsFixedByTheFirstLine)
{
    versionText = "1.3.29.7";
    writeLog ("first", "Source.method");
    versionText = "2.0.0.1";
    writeLog ("second", "Source.method");
    versionText = {};

    const auto content = readBytes (logFile);
    const std::regex bothTagged (timeStamp + R"(\|1\.3\.0007\|\+\+\|first \(Source\.method\)\r\n)" + timeStamp
                                 + R"(\|1\.3\.0007\|\+\+\|second \(Source\.method\)\r\n)");
    EXPECT_TRUE (std::regex_match (content, bothTagged)) << content;
}

namespace
{
    struct BuildTagCase
    {
        const char* version;
        const char* tag;
    };

    const BuildTagCase buildTagCases[] = {
        { "", "..0000" },   { "1.3.29", "1.3.0000" },     { "1.3.29.7", "1.3.0007" }, { "1.3.29.12345", "1.3.12345" },
        { "1", "1..0000" }, { "1.3.29.7.9", "1.3.0007" },
    };
}

TEST (BuildTag, MadeFromMajorMinorAndThePaddedFourthPart)
{
    for (const auto& tagCase : buildTagCases)
        EXPECT_EQ (makeBuildTag (tagCase.version), juce::String (tagCase.tag)) << tagCase.version;
}
