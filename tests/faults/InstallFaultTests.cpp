/*
 * Puts odd paths, obstructions, links, a full disk and damaged records in the installer's way, and
 * checks that a run either completes or leaves the earlier state as it was. The tests first
 * install successfully, then change one thing, take a snapshot and run again or ask for the
 * defaults again. The fixture's settings are shared by both directions: a test changes the paths
 * in them before a run and reads errorMessage after it. ProductFiles works out its paths from the
 * settings it is given, so it has to be built again once these change.
 */
#include "FaultFixture.h"
#include "ProductFiles.h"
#include "database/DatabaseTestSupport.h"
#include "environment/Environment.h"
#include "install/FileSizeLimit.h"
#include "install/InstallationRun.h"
#include "install/InstallLocations.h"
#include "install/InstalledVersion.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"
#include "support/FolderOfPathLength.h"
#include "support/Link.h"
#include "support/WriteTime.h"

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>

namespace
{
    bool onWindows()
    {
        // Windows is a flag bit common to the values of the single Windows versions, so it is
        // masked out; comparing for equality would miss them.
        return (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;
    }

    struct PathCase
    {
        const char* name;
        juce::String folderName;
        // Where this is set, a Windows run may end either way: the test then asks neither for the
        // folder nor for success, but still checks that the outcome is a complete one.
        bool windowsMayRefuse;
    };

    juce::String longFolderName()
    {
        // Twelve nested folders, since getChildFile() takes the slashes as separators. The fixed
        // text has 26 characters, so ten names have 27 and two have 28; with 11 slashes that makes
        // 337, past 260 before the scratch folder's own path is added, while each single name
        // stays short.
        juce::StringArray parts;

        for (int i = 0; i < 12; ++i)
            parts.add ("a rather long folder name " + juce::String (i));

        return parts.joinIntoString ("/");
    }

    const PathCase pathCases[] = {
        { "Apostrophe", "Bob's Library", false },
        { "DoubleQuotes", "The \"Live\" Library", true },
        { "Spaces", "  spaced   out  ", true },
        { "NonAscii", juce::String (juce::CharPointer_UTF8 ("Bibliothe\xcc\x80que \xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac")), false },
        { "SqlFragment", "x'); DROP TABLE Settings;--", false },
        // Refused exactly where FileSystem::longestPath() allows no path this long.
        { "LongerThan260", longFolderName(), false },
    };

    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
    // its type; without it a failing case would be shown as raw bytes.
    void PrintTo (const PathCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    class OddFolderName : public FaultRun, public testing::WithParamInterface<PathCase>
    {};

    /** The longest path that replacing one of the files takes, its temporary
        and earlier copies' names included. */
    int longestPathNeeded (const ProductFiles& files)
    {
        // The largest of the three counts, because one file whose path is too long is enough to
        // refuse the whole run.
        return std::max ({ ReplacementFile::longestPathFor (files.device), ReplacementFile::longestPathFor (files.plugIn),
                           ReplacementFile::longestPathFor (files.manual) });
    }
}

TEST_P (OddFolderName, IsRecordedExactlyOrRefusedWithoutAHalfWrite)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());
    const auto databaseBefore = readBytes (database());
    const auto tablesBefore = sqlitecheck::tables (database());

    const auto oddMax = scratch.getChildFile (c.folderName).getChildFile ("Max MIDI Effect");
    const auto oddVst3 = scratch.getChildFile (c.folderName).getChildFile ("VST3");
    // Only the Max folder is made here. The VST3 folder beside it is left for the run to create.
    const auto created = oddMax.createDirectory().wasOk() && oddMax.isDirectory();
    settings.maxPath = oddMax.getFullPathName();
    settings.vst3Path = oddVst3.getFullPathName();
    // Worked out after both paths were changed, and from the names used while replacing as well as
    // the final ones: a folder that can be created may still be too long to install into.
    const auto tooLong = longestPathNeeded (ProductFiles (settings)) > FileSystem::longestPath();

    // Without the folder the run would complain of a missing library path, and the check for the
    // text about the length further down could not hold.
    if (tooLong && ! created)
        GTEST_SKIP() << "this system cannot make a folder of a path this long";

    if (! (onWindows() && c.windowsMayRefuse))
    {
        ASSERT_TRUE (created);
    }

    const auto installed = install();

    // The path limit alone decides, wherever the system could make the folder.
    if (! (onWindows() && c.windowsMayRefuse))
    {
        EXPECT_EQ (installed, ! tooLong) << "longest path " << FileSystem::longestPath() << "; " << settings.errorMessage;
    }

    if (installed)
    {
        // The plug-in is only asked to exist, as it may be a bundle folder or a single file; the
        // device has to be a file.
        EXPECT_TRUE (oddMax.getChildFile ("=(Quibor)=.amxd").existsAsFile());
        EXPECT_TRUE (oddVst3.getChildFile ("Quibor.vst3").exists());
        EXPECT_EQ (setting ("install_path_max"), settings.maxPath.toStdString());
        EXPECT_EQ (setting ("install_path_plugin"), settings.vst3Path.toStdString());
        EXPECT_EQ (sqlitecheck::tables (database()), tablesBefore);

        // The new settings object was never given the odd path, so a match shows that
        // initDefaults() got it back unchanged from what the run recorded.
        Environment::reset();
        InstallSettings proposed;
        initDefaults (proposed);
        EXPECT_EQ (proposed.maxPath, settings.maxPath);
    }
    else
    {
        // The run may refuse the folder itself ("No valid") or fail at a later step ("Couldn't").
        // Either way the text must speak of the length exactly when the length is the cause.
        EXPECT_TRUE (settings.errorMessage.startsWith ("No valid") || settings.errorMessage.startsWith ("Couldn't"))
            << settings.errorMessage;
        EXPECT_EQ (settings.errorMessage.contains ("The path is too long"), tooLong) << settings.errorMessage;
        // Compared byte for byte: a refused run must not have recorded the new paths, not even in
        // part.
        EXPECT_EQ (readBytes (database()), databaseBefore);
    }

    expectBackupsSound();
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there and wants each name once in a suite, which binds new entries in the table.
INSTANTIATE_TEST_SUITE_P (Faults, OddFolderName, testing::ValuesIn (pathCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    /** Where a product file goes, by the fixture's settings. */
    enum class Place
    {
        device,
        plugIn,
        manual,
        maxFolder
    };

    struct InTheWayCase
    {
        const char* name;
        // A value instead of a path, because the table is built before a fixture with its settings
        // exists; placeOf() turns it into a file during the test.
        Place place;
        std::function<void (const juce::File&)> obstruct;
        // Gives the complete message for the obstructed path. The test compares for equality, so a
        // changed word or line break in the installer's text has to be followed here.
        juce::String (*expectedError) (const juce::File&);
    };

    void readOnlyFile (const juce::File& file)
    {
        // The helpers that use ASSERT macros return void because a failing one leaves the function
        // with a plain return.
        Sandbox::writeFile (file, "the user's own copy");
        ASSERT_TRUE (file.setReadOnly (true, false));
    }

    void folderWithContent (const juce::File& file)
    {
        // The file inside gives the comparison of before and after something to lose if the run
        // cleared the folder away.
        Sandbox::writeFile (file.getChildFile ("keep.txt"), "the user's own file");
    }

    void removeFolder (const juce::File& folder)
    {
        // The test has already deleted the target by now. JUCE counts deleting something that does
        // not exist as success, so this case simply puts nothing back.
        ASSERT_TRUE (folder.deleteRecursively());
    }

    void plainFile (const juce::File& file)
    {
        Sandbox::writeFile (file, "a plain file, not a folder");
    }

    juce::String cannotDelete (const juce::File& file)
    {
        return "Couldn't delete existing file:\n" + file.getFullPathName();
    }
    juce::String noMaxFolder (const juce::File& folder)
    {
        return "No valid Ableton User Library path:\n\n" + folder.getFullPathName();
    }

    juce::String cannotCopy (const juce::File& file)
    {
        // Ends after the heading of the reason, so that each case can add the reason it expects.
        return "Couldn't copy new file:\n" + file.getFullPathName() + "\n\nReason:\n";
    }

    juce::String folderInTheWay (const juce::File& file)
    {
        return cannotCopy (file) + "A folder of the same name is in the way; it was left as it is.";
    }

    // Read-only files are reported as a failed deletion, folders in a file's place as a failed
    // copy. The manual's folder has a reason of its own, unlike those of the device and the
    // plug-in.
    const InTheWayCase inTheWayCases[] = {
        { "ReadOnlyDevice", Place::device, readOnlyFile, cannotDelete },
        { "ReadOnlyPlugIn", Place::plugIn, readOnlyFile, cannotDelete },
        { "ReadOnlyManual", Place::manual, readOnlyFile, cannotDelete },
        { "FolderForTheDevice", Place::device, folderWithContent, folderInTheWay },
        { "BundleFolderForThePlugIn", Place::plugIn, folderWithContent, folderInTheWay },
        { "FolderForTheManual", Place::manual, folderWithContent,
          [] (const juce::File& file) { return cannotCopy (file) + "Failed to open"; } },
        { "MissingMaxFolder", Place::maxFolder, removeFolder, noMaxFolder },
        // A file is no folder for the device, however the options page let it through.
        { "PlainFileForTheMaxFolder", Place::maxFolder, plainFile, noMaxFolder },
    };

    void PrintTo (const InTheWayCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    class FileInTheWay : public FaultRun, public testing::WithParamInterface<InTheWayCase>
    {
    protected:
        juce::File placeOf (Place place) const
        {
            switch (place)
            {
                case Place::device: return maxFolder.getChildFile ("=(Quibor)=.amxd");
                case Place::plugIn: return juce::File (settings.vst3Path).getChildFile ("Quibor.vst3");
                case Place::manual: return juce::File (settings.dataPath).getChildFile ("help/Quibor_User_Manual_en.pdf");
                case Place::maxFolder: return maxFolder;
            }

            // Reached only with a value outside the enumeration, as the switch covers all four
            // places. Having no default there lets the compiler warn when a place is added.
            return {};
        }
    };
}

TEST_P (FileInTheWay, StopsTheRunWithItsTextAndKeepsTheUsersFiles)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());

    // The record of an earlier installation: the version is recorded only once the files are in place.
    writeFile (InstalledVersion::recordFile (juce::File (settings.dataPath)), "1.0.0\n");
    ProductFiles (settings).writeEarlierVersions();
    const auto target = placeOf (c.place);
    // Clears the place first, since the obstruction may be of another kind than what stood there,
    // such as a folder instead of a file.
    ASSERT_TRUE (target.deleteRecursively());
    c.obstruct (target);
    // Taken after the obstruction is in place, so that only the run's own changes can differ. The
    // log is left out because a run may write to it whether it succeeds or not.
    const auto before = filesButTheLog();

    // The options page was left with these settings; the obstruction came later.
    EXPECT_FALSE (install());
    EXPECT_EQ (settings.errorMessage, c.expectedError (target));

    // No earlier file was replaced, and nothing was left beside them.
    EXPECT_TRUE (filesButTheLog() == before);
    expectBackupsSound();
}

INSTANTIATE_TEST_SUITE_P (Faults, FileInTheWay, testing::ValuesIn (inTheWayCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (FaultRun, TwelveInstallationsRotateTheBackupsAndKeepOneRowPerKey)
{
    // The number expected after each installation: the tenth takes 10, the eleventh starts again
    // at 1 and the twelfth takes 2. The first run already counts.
    const int expectedNumbers[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2 };

    for (const auto expected : expectedNumbers)
    {
        ASSERT_TRUE (install());
        EXPECT_EQ (readBytes (numberFile()), std::to_string (expected));
        expectBackupsSound();
    }

    EXPECT_FALSE (backup (11).exists());
    EXPECT_TRUE (sqlitecheck::integrityOk (database()));
    // The inner query lists the names that occur more than once and the outer one counts them, so
    // "0" means that repeated runs updated their rows instead of adding new ones.
    EXPECT_EQ (sqlitecheck::scalar (database(), "select count(*) from (select Name from Settings group by Name having count(*) > 1);"),
               "0");
}

namespace
{
    struct LogCase
    {
        const char* name;
        // Whether the log was spoilt as the case says.
        std::function<bool (const juce::File& logFolder)> spoil;
    };

    const LogCase logCases[] = {
        { "LogFolderMissing", [] (const juce::File& folder) { return folder.deleteRecursively() && ! folder.exists(); } },
        { "LogFolderIsAFile",
          [] (const juce::File& folder) {
              // The folder has to go before a file can take its name; the last test confirms that
              // a file really stands there.
              return folder.deleteRecursively() && folder.replaceWithText ("not a folder", false, false, nullptr) && folder.existsAsFile();
          } },
        { "LogFileIsAFolder",
          [] (const juce::File& folder)
          {
              const auto log = folder.getChildFile ("quibor.log");
              // createDirectory() also makes missing parents, so asking for "inside" turns the
              // log's own name into a folder, and one that is not empty.
              return log.deleteFile() && log.getChildFile ("inside").createDirectory().wasOk() && log.isDirectory();
          } },
        { "LogFileReadOnly", [] (const juce::File& folder) { return folder.getChildFile ("quibor.log").setReadOnly (true); } },
    };

    void PrintTo (const LogCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    class UnusableLog : public FaultRun, public testing::WithParamInterface<LogCase>
    {};
}

TEST_P (UnusableLog, TheRunGoesOnUnharmed)
{
    ASSERT_TRUE (install());
    // A damaged health check makes the database code write to the log.
    ASSERT_EQ (sqlitecheck::exec (database(), "update _health_check set _code = 'changed';"), "");
    const auto databaseBefore = readBytes (database());
    // writeFile() can fail fatally, which alone would end only that function; the macro ends the
    // test too. The file has to exist for the case that makes it read-only.
    ASSERT_NO_FATAL_FAILURE (writeFile (logFile(), "earlier line\r\n"));
    ASSERT_TRUE (GetParam().spoil (logFile().getParentDirectory()));

    // Comes after the spoiling, so that both the defaults and the run meet a log that is already
    // unusable.
    Environment::reset();
    initDefaults (settings);
    EXPECT_TRUE (install());
    EXPECT_TRUE (settings.errorMessage.isEmpty());
    // The run installs its files and reports success, yet leaves the damaged database alone: its
    // bytes are the same and the backup number is still that of the first installation.
    EXPECT_EQ (readBytes (database()), databaseBefore);
    EXPECT_EQ (readBytes (numberFile()), "1");
}

INSTANTIATE_TEST_SUITE_P (Faults, UnusableLog, testing::ValuesIn (logCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (FaultRun, AnUpdateStoppedByAFullDiskKeepsTheEarlierPlugInWhole)
{
    if (! FileSizeLimit::isAvailable())
        GTEST_SKIP() << "the system cannot limit file sizes";

    ASSERT_TRUE (install());
    const ProductFiles files (settings);
    files.writeEarlierVersions();

    {
        // Room for the device, not for the plug-in.
        const FileSizeLimit limit (300000);
        // The limit lives only to the end of this block, so the messages are checked and the
        // second attempt is made without it.
        EXPECT_FALSE (install());
    }

    const auto expected = "Couldn't copy new file:\n" + files.plugIn.getFullPathName() + "\n\nReason:\nFailed to write\n";
    EXPECT_TRUE (settings.errorMessage.startsWith (expected)) << settings.errorMessage;
    // The expected part ends with the installer's own words; a longer message means that the
    // system's reason follows, whose wording is not fixed here.
    EXPECT_GT (settings.errorMessage.length(), expected.length()) << "the system says why";
    // The device fits under the limit and comes before the plug-in, so finding its earlier version
    // here means that the failed run also undid what had already succeeded.
    files.expectAllEarlier();
    files.expectNoTemporaryFiles();

    // The same settings without the limit: the failed run must have left nothing behind that stops
    // the next one.
    EXPECT_TRUE (install());
    files.expectAllNew();
}

// A plug-in path that fits, but leaves no room for the names beside it, is
// refused before the device, which comes first, is replaced: a run that
// looked only just before each file would already have replaced it.
TEST_F (FaultRun, AFolderPathTooLongToReplaceInIsRefusedBeforeAnyFileIsReplaced)
{
    ASSERT_TRUE (install());
    const ProductFiles earlier (settings);
    earlier.writeEarlierVersions();

    const auto plugInName = earlier.plugIn.getFileName();
    // Takes off 10 characters of room, the file name and one separator. With a limit of 260 and
    // the 11 characters of "Quibor.vst3" the folder gets 238, and 238 + 1 + 11 gives a plug-in
    // path of 250: allowed itself, but with too little room for a longer name beside it.
    const auto longVst3 = folderOfPathLength (scratch.getChildFile ("VST3"), FileSystem::longestPath() - 10 - plugInName.length() - 1);
    ASSERT_TRUE (longVst3.createDirectory().wasOk());
    settings.vst3Path = longVst3.getFullPathName();
    // Built again for the new plug-in folder; the device and the manual are still the ones that
    // were given their earlier versions above.
    const ProductFiles files (settings);
    ASSERT_EQ (FileSystem::pathLength (files.plugIn), FileSystem::longestPath() - 10);
    {
        // Written in place: a temporary name beside it would be too long as well.
        juce::FileOutputStream out (files.plugIn);
        ASSERT_TRUE (out.openedOk() && out.writeText ("earlier version of " + plugInName, false, false, nullptr));
    }

    // A device replaced and then put back leaves the same bytes; its folder's
    // time stamp shows that anything was written there.
    const auto deviceFolder = files.device.getParentDirectory();
    const auto stamped = lastWriteTime (deviceFolder);
    // Time stamps can be coarse: a write soon after the last one could get the same stamp and go
    // unnoticed. Waiting until new stamps are later makes an unchanged stamp mean that nothing was
    // written.
    ASSERT_TRUE (waitUntilStampsPass (stamped, scratch.getChildFile ("clock")));
    const auto before = filesButTheLog();

    EXPECT_FALSE (install());

    const auto expected = "Couldn't copy new file:\n" + files.plugIn.getFullPathName() + "\n\nReason:\nThe path is too long: ";
    EXPECT_TRUE (settings.errorMessage.startsWith (expected)) << settings.errorMessage;
    EXPECT_TRUE (filesButTheLog() == before) << "a file was replaced, or one was left beside them";
    files.expectAllEarlier();
    EXPECT_TRUE (lastWriteTime (deviceFolder) == stamped) << "the device was replaced before the plug-in's path was refused";
}

namespace
{
    /** What is replaced by a link, and whether the run may write there. */
    struct LinkCase
    {
        const char* name;
        juce::File (*place) (const ProductFiles&);
        // Decides how the test prepares the link's target: a folder is moved there with its
        // content, a file is deleted and another one written elsewhere.
        bool isFolder;
        // Empty where the link is replaced like a file and the run succeeds.
        const char* failure;
    };

    // The manual lies in the help folder inside the data folder, so one step up from it gives the
    // first and two steps give the second.
    const LinkCase linkCases[] = {
        { "HelpFolder", [] (const ProductFiles& f) { return f.manual.getParentDirectory(); }, true, "Couldn't create help-path" },
        { "DataFolder", [] (const ProductFiles& f) { return f.manual.getParentDirectory().getParentDirectory(); }, true,
          "Couldn't create data-path" },
        { "Manual", [] (const ProductFiles& f) { return f.manual; }, false, "" },
        { "PlugIn", [] (const ProductFiles& f) { return f.plugIn; }, false, "" },
        { "Device", [] (const ProductFiles& f) { return f.device; }, false, "" },
    };

    void PrintTo (const LinkCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    class LinkInPlace : public FaultRun, public testing::WithParamInterface<LinkCase>
    {};
}

// An elevated installer must not be sent to write where a link points.
TEST_P (LinkInPlace, IsRefusedInTheDataTreeAndReplacedWhereAFileGoes)
{
    const auto& c = GetParam();
    ASSERT_TRUE (install());
    const ProductFiles files (settings);
    files.writeEarlierVersions();

    const auto place = c.place (files);
    // Keeps the original name in a folder of its own, so that the whole surroundings of the target
    // can be compared later.
    const auto outside = scratch.getChildFile ("outside").getChildFile (place.getFileName());

    ASSERT_TRUE (outside.getParentDirectory().createDirectory().wasOk());

    if (c.isFolder)
    {
        // Moving the folder keeps its content reachable through the link, so a run that followed
        // it would find everything as usual and write outside.
        ASSERT_TRUE (place.moveFileTo (outside));
    }
    else
    {
        writeFile (outside, "a file elsewhere");
        ASSERT_TRUE (place.deleteFile());
    }

    if (! makeLink (outside, place))
        GTEST_SKIP() << "links cannot be made here";

    ASSERT_TRUE (FileSystem::isLink (place));
    // Lists the parent folder, so that a file added beside the target shows up as well as a change
    // to the target itself.
    const auto outsideBefore = contentsOf (outside.getParentDirectory());

    if (juce::String (c.failure).isEmpty())
    {
        EXPECT_TRUE (install()) << settings.errorMessage;
        // The link itself must be gone and a real file stand in its place; the check at the end
        // shows that its target was not touched.
        EXPECT_FALSE (FileSystem::isLink (place));
        EXPECT_TRUE (place.existsAsFile());
        files.expectAllNew();
    }
    else
    {
        EXPECT_FALSE (install());
        const auto expected = juce::String (c.failure) + ":\n" + place.getFullPathName() + "\n\nReason:\n";
        EXPECT_TRUE (settings.errorMessage.startsWith (expected)) << settings.errorMessage;
        EXPECT_TRUE (settings.errorMessage.contains ("link")) << settings.errorMessage;
        // A refused link stays where it is: the run neither removes it nor puts a folder of its
        // own there.
        EXPECT_TRUE (FileSystem::isLink (place));
        files.expectEachWhole (true);
        files.expectNoTemporaryFiles();
    }

    EXPECT_TRUE (contentsOf (outside.getParentDirectory()) == outsideBefore) << "written through the link";
}

INSTANTIATE_TEST_SUITE_P (Faults, LinkInPlace, testing::ValuesIn (linkCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    struct RecordCase
    {
        const char* name;
        // Writes what an earlier installation, or something else, left in the database.
        void (*spoil) (const juce::File& database, const juce::File& chosenFolder);
        // Where this is false, the fixture's default Max folder is expected instead of the
        // recorded value.
        bool chosenFolderProposed;
    };

    void record (const juce::File& database, const juce::String& value)
    {
        // An update changes only a row that exists and reports no error when there is none, so an
        // installation has to have written the setting before. exec() gives an empty text on
        // success.
        ASSERT_EQ (sqlitecheck::exec (database,
                                      ("update Settings set Value = '" + value + "' where Name = 'install_path_max';").toStdString()),
                   "");
    }

    // An empty value, "." and a relative path name no fixed place, since they would depend on the
    // working folder. The last case overwrites the database with 512 times 8 characters, 4096
    // bytes that are no SQLite file.
    const RecordCase recordCases[] = {
        { "AFullPath", [] (const juce::File& db, const juce::File& chosen) { record (db, chosen.getFullPathName()); }, true },
        { "Empty", [] (const juce::File& db, const juce::File&) { record (db, ""); }, false },
        { "TheWorkingFolder", [] (const juce::File& db, const juce::File&) { record (db, "."); }, false },
        { "ARelativePath", [] (const juce::File& db, const juce::File&) { record (db, "Presets/Max MIDI Effect"); }, false },
        { "GarbageDatabase",
          [] (const juce::File& db, const juce::File&) { Sandbox::writeFile (db, juce::String::repeatedString ("garbage ", 512)); },
          false },
    };

    void PrintTo (const RecordCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    class RecordedMaxFolder : public FaultRun, public testing::WithParamInterface<RecordCase>
    {};
}

TEST_P (RecordedMaxFolder, IsProposedOnlyAsAFullPath)
{
    const auto& c = GetParam();
    const auto chosen = scratch.getChildFile ("Chosen Library/Max MIDI Effect");
    // The folder really exists, so the full path cannot be turned down for leading nowhere.
    ASSERT_TRUE (chosen.createDirectory().wasOk());
    ASSERT_TRUE (install());
    c.spoil (database(), chosen);
    // Read after the spoiling, so the comparison at the end covers the damaged file too: asking
    // for defaults must neither repair nor replace it.
    const auto databaseBefore = readBytes (database());

    Environment::reset();
    InstallSettings proposed;
    initDefaults (proposed);

    EXPECT_EQ (proposed.maxPath, c.chosenFolderProposed ? chosen.getFullPathName() : defaultMaxFolder().getFullPathName());
    EXPECT_EQ (readBytes (database()), databaseBefore) << "reading the record changed the database";
}

INSTANTIATE_TEST_SUITE_P (Faults, RecordedMaxFolder, testing::ValuesIn (recordCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
