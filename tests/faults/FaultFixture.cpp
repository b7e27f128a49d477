/*
 * Starts the helper program for the tests and gives them a sandboxed profile to install into and
 * inspect. SetUp fills the settings that install and the change of folders then work on, while the
 * static paths are derived from the user data location on every call. For helpers that run side by
 * side, startLineArguments names the files they wait with, and startAll counts their ready files
 * before it creates the go file.
 */
#include "FaultFixture.h"

#include "FaultHelper.h"
#include "database/DatabaseTestSupport.h"
#include "environment/Environment.h"
#include "install/InstallationRun.h"
#include "install/InstallLocations.h"

std::unique_ptr<juce::ChildProcess> startHelper (const juce::StringArray& arguments, int streamFlags)
{
    auto process = std::make_unique<juce::ChildProcess>();
    juce::StringArray command { QUIBOR_FAULT_HELPER };
    command.addArray (arguments);
    EXPECT_TRUE (process->start (command, streamFlags));
    return process;
}

int runHelper (const juce::StringArray& arguments)
{
    const auto process = startHelper (arguments);
    return process->waitForProcessToFinish (60000) ? (int) process->getExitCode() : -1;
}

int runHelper (const juce::StringArray& arguments, juce::String& output)
{
    const auto process = startHelper (arguments, juce::ChildProcess::wantStdOut);
    // The output is read to its end before the wait, because a helper that fills the pipe would
    // block and never finish. The minute below counts only from there.
    output = process->readAllProcessOutput();
    return process->waitForProcessToFinish (60000) ? (int) process->getExitCode() : -1;
}

void FaultRun::SetUp()
{
    Sandbox::SetUp();
    maxFolder = defaultMaxFolder();
    ASSERT_TRUE (maxFolder.createDirectory().wasOk());
    initDefaults (settings);
}

bool FaultRun::install()
{
    return runInstallation (settings);
}

void FaultRun::chooseOtherFolders()
{
    // The new VST3 folder lies inside the current one, so a second call nests one level deeper,
    // while the Max folder is the same each time.
    const auto vst3 = juce::File (settings.vst3Path).getChildFile ("Other VST3");
    const auto max = scratch.getChildFile ("Other Library/Max MIDI Effect");
    ASSERT_TRUE (vst3.createDirectory().wasOk());
    ASSERT_TRUE (max.createDirectory().wasOk());
    settings.vst3Path = vst3.getFullPathName();
    settings.maxPath = max.getFullPathName();
}

std::map<juce::String, std::string> FaultRun::filesButTheLog() const
{
    auto files = contentsOf (root, juce::File::findFiles);
    const auto logName = juce::String ("quibor.log");

    for (auto entry = files.begin(); entry != files.end();)
    {
        const auto& path = entry->first;
        // The separator must precede the name, so a file such as "old-quibor.log" stays in the
        // map.
        const auto isLog = path == logName || path.endsWith (juce::File::getSeparatorString() + logName);
        entry = isLog ? files.erase (entry) : std::next (entry);
    }

    return files;
}

juce::File FaultRun::userRoot()
{
    return Environment::userDataLocation();
}
juce::File FaultRun::database()
{
    return userRoot().getChildFile ("data/quibor.db");
}
juce::File FaultRun::numberFile()
{
    return userRoot().getChildFile ("data/last_backup_no.val");
}
juce::File FaultRun::logFile()
{
    return userRoot().getChildFile ("log/quibor.log");
}

juce::File FaultRun::backup (int number)
{
    return userRoot().getChildFile ("data/backup/Quibor_" + juce::String (number) + ".bak");
}

std::string FaultRun::setting (const char* key)
{
    return sqlitecheck::scalar (database(), std::string ("SELECT Value FROM Settings WHERE Name = '") + key + "';");
}

void FaultRun::expectBackupsSound()
{
    const auto number = readBytes (numberFile());
    // An empty file ends the check here, as std::stoi would throw on it. Stray characters are only
    // reported: "12x" fails the next line, yet still leads to backup 12.
    ASSERT_FALSE (number.empty());
    EXPECT_EQ (number.find_first_not_of ("0123456789"), std::string::npos) << number;
    EXPECT_TRUE (backup (std::stoi (number)).existsAsFile()) << number;

    for (const auto& entry : juce::RangedDirectoryIterator (userRoot().getChildFile ("data/backup"), false, "*.bak"))
        EXPECT_TRUE (sqlitecheck::integrityOk (entry.getFile())) << entry.getFile().getFileName();
}

void FaultRun::expectBackupsNumberedOnePerInstallation (int installations)
{
    const auto folder = userRoot().getChildFile ("data/backup");
    // Folders and files of any name count, so a stray one beside the backups fails too. For 3
    // installations the loop then checks Quibor_1.bak to Quibor_3.bak.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), installations);

    for (int number = 1; number <= installations; ++number)
        EXPECT_TRUE (sqlitecheck::integrityOk (backup (number))) << "Quibor_" << number << ".bak";

    EXPECT_EQ (readBytes (numberFile()), std::to_string (installations));
}

juce::StringArray FaultRun::startLineArguments (const juce::String& helperName) const
{
    const auto startLine = scratch.getChildFile ("start");
    EXPECT_TRUE (startLine.createDirectory().wasOk());
    // Each helper needs a name of its own, since two that share a ready file count as one in
    // startAll. The go file is common to all.
    return { startLine.getChildFile ("ready-" + helperName).getFullPathName(), startLine.getChildFile ("go").getFullPathName() };
}

bool FaultRun::startAll (int helpers) const
{
    const auto startLine = scratch.getChildFile ("start");
    // The go file lies in the folder being counted, so it may only appear after the count is
    // reached.
    return waitAtTheStartLine ([&] { return startLine.getNumberOfChildFiles (juce::File::findFiles) >= helpers; })
           && startLine.getChildFile ("go").create().wasOk();
}
