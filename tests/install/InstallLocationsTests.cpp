/*
 * Checks the folders proposed for an installation, the tests made on a path, and the clearing of
 * Max's plug-in cache. The expected paths are built from KnownFolders, and the tests put folders
 * and files there before they call the code, because it looks at the disk during the call. After
 * initDefaults the tests read the settings they passed in and also Environment's static values,
 * which are shared by the whole process. The cache tests plant entries, call clearMaxPluginCache
 * and compare what is left.
 */
#include "environment/Environment.h"
#include "install/InstallLocations.h"
#include "install/InstallSettings.h"
#include "platform/KnownFolders.h"
#include "support/Link.h"
#include "support/Sandbox.h"
#include "ProductVersion.h"

namespace
{
    // The relative paths use forward slashes; getChildFile turns them into the system's own
    // separator.
    juce::File known (KnownFolders::Folder folder, const char* relativePath)
    {
        return KnownFolders::get (folder).getChildFile (relativePath);
    }

    const char* const maxFolderPath = "Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect";
}

using InstallLocations = Sandbox;

TEST_F (InstallLocations, FirstInstallationOnACleanProfileProposesTheDefaults)
{
    InstallSettings settings;
    initDefaults (settings);

    EXPECT_EQ (settings.newVersion.toString(), ProductVersion::text);
    EXPECT_EQ (settings.dataLocation, 2);

    EXPECT_EQ (settings.dataPath, known (KnownFolders::Folder::roamingAppData, "Tessarove/Quibor").getFullPathName());
    // Proposing a data folder must not create it: the user may still choose another or give up.
    EXPECT_FALSE (juce::File (settings.dataPath).exists());

    const auto vst3Folder = known (KnownFolders::Folder::programFiles, "Common Files/VST3");
    EXPECT_EQ (settings.vst3Path, vst3Folder.getFullPathName());
    // The test has not made this folder itself, yet it must be there after the call, unlike the
    // folder for Max, which is proposed but marked as not valid.
    EXPECT_TRUE (vst3Folder.isDirectory());
    EXPECT_TRUE (settings.vst3PathValid);

    EXPECT_EQ (settings.maxPath, known (KnownFolders::Folder::documents, maxFolderPath).getFullPathName());
    EXPECT_FALSE (settings.maxPathValid);
    EXPECT_FALSE (juce::File (settings.maxPath).exists());

    EXPECT_FALSE (Environment::dataRootAvailable);
    // Without a data root there is no place for a database, so its path stays empty.
    EXPECT_EQ (Environment::databaseFile, juce::File());
}

TEST_F (InstallLocations, AnExistingLibraryAndDataRootAreFound)
{
    // Both folders must be there before initDefaults, which is what makes this test differ from
    // the one on a clean profile.
    ASSERT_TRUE (known (KnownFolders::Folder::documents, maxFolderPath).createDirectory().wasOk());
    ASSERT_TRUE (known (KnownFolders::Folder::roamingAppData, "Tessarove/Quibor").createDirectory().wasOk());

    InstallSettings settings;
    initDefaults (settings);

    EXPECT_TRUE (settings.maxPathValid);
    EXPECT_TRUE (Environment::dataRootAvailable);
    EXPECT_EQ (Environment::databaseFile, known (KnownFolders::Folder::roamingAppData, "Tessarove/Quibor/data/quibor.db"));
    // The database's path is worked out from the data root without creating the file, and the
    // installed version stays empty.
    EXPECT_FALSE (Environment::databaseFile.exists());
    EXPECT_TRUE (settings.installedVersionUser.isEmpty());
}

TEST_F (InstallLocations, PathChecks)
{
    const auto existingFolder = scratch.getChildFile ("Audio/VST3");
    ASSERT_TRUE (existingFolder.createDirectory().wasOk());
    const auto existingFile = scratch.getChildFile ("file.txt");
    writeFile (existingFile, "x");

    // The two answers are independent: hasVst3 depends on the path's text, exists on what is on
    // the disk.
    struct Case
    {
        juce::String path;
        bool hasVst3;
        bool exists;
    };

    // MyVst3Stuff counts although the folder is missing, the name is longer and the case differs.
    // A plain file exists too, and an empty path fails both checks. The rows with false need a
    // scratch path that does not itself contain vst3.
    const Case cases[] = {
        { existingFolder.getFullPathName(), true, true },
        { scratch.getChildFile ("Plugins/MyVst3Stuff").getFullPathName(), true, false },
        { scratch.getChildFile ("Plugins/myVST3").getFullPathName(), true, false },
        { scratch.getChildFile ("Plugins").getFullPathName(), false, false },
        { existingFile.getFullPathName(), false, true },
        { {}, false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (hasVst3InPath (c.path), c.hasVst3) << c.path;
        EXPECT_EQ (pathExists (c.path), c.exists) << c.path;
    }
}

TEST_F (InstallLocations, ClearingMaxsCacheRemovesOnlyThePluginsEntries)
{
    const char* const cacheFolder = "Cycling '74/Max 8/Settings/VST3s";
    const auto userCache = known (KnownFolders::Folder::roamingAppData, cacheFolder);
    const auto commonCache = known (KnownFolders::Folder::commonAppData, cacheFolder);

    // Each folder gets the two entries to remove and two files to keep: another plug-in's entry,
    // and a file with the plug-in's plain name, which catches a deletion that goes by the
    // beginning of the name.
    for (const auto& folder : { userCache, commonCache })
    {
        writeFile (folder.getChildFile ("Quibor.vst3info"), "{}");
        writeFile (folder.getChildFile ("Quibor_Fx.vst3info"), "{}");
        writeFile (folder.getChildFile ("Other.vst3info"), "{}");
        writeFile (folder.getChildFile ("Quibor.vst3"), "not a cache entry");
    }

    // The user's cache lacks one entry; the run must go on to the other folder.
    ASSERT_TRUE (userCache.getChildFile ("Quibor_Fx.vst3info").deleteFile());

    // The arguments are the plug-ins' file names, and an entry has "info" added: Quibor.vst3
    // stands for Quibor.vst3info.
    clearMaxPluginCache ("Quibor.vst3", "Quibor_Fx.vst3");

    for (const auto& folder : { userCache, commonCache })
    {
        EXPECT_FALSE (folder.getChildFile ("Quibor.vst3info").exists()) << folder.getFullPathName();
        EXPECT_FALSE (folder.getChildFile ("Quibor_Fx.vst3info").exists()) << folder.getFullPathName();
        EXPECT_TRUE (folder.getChildFile ("Other.vst3info").existsAsFile()) << folder.getFullPathName();
        EXPECT_TRUE (folder.getChildFile ("Quibor.vst3").existsAsFile()) << folder.getFullPathName();
    }
}

TEST_F (InstallLocations, ClearingAMissingCacheDoesNothing)
{
    clearMaxPluginCache ("Quibor.vst3", "Quibor_Fx.vst3");

    // The check is on the topmost folder, so it also shows that the clean-up creates no part of
    // the path on its way down.
    EXPECT_FALSE (known (KnownFolders::Folder::roamingAppData, "Cycling '74").exists());
    EXPECT_FALSE (known (KnownFolders::Folder::commonAppData, "Cycling '74").exists());
}

// Max's cache lies in folders that the user, and in the common application
// data any account, may change: the clean-up goes down from the known folder
// and deletes only a plain file, never what a link on the way leads to.
TEST_F (InstallLocations, ClearingMaxsCacheNeverDeletesThroughALinkOrAnotherAccountsFolder)
{
    // Names the place on the way to the cache entry that is changed, and how: the four cases put a
    // link at the cache folder, above it or at the entry itself, or give a folder to another
    // account.
    struct Case
    {
        const char* name;
        KnownFolders::Folder applicationData;
        const char* plantedAt; // below the known folder
        bool link; // a link to the decoy; otherwise the folder is given to another account
    };

    const Case cases[] = {
        { "the cache folder", KnownFolders::Folder::roamingAppData, "Cycling '74/Max 8/Settings/VST3s", true },
        { "a folder above it", KnownFolders::Folder::commonAppData, "Cycling '74/Max 8", true },
        { "the cache file", KnownFolders::Folder::roamingAppData, "Cycling '74/Max 8/Settings/VST3s/Quibor.vst3info", true },
        { "the maker's folder for all users", KnownFolders::Folder::commonAppData, "Cycling '74", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto cacheFolder = known (c.applicationData, "Cycling '74/Max 8/Settings/VST3s");
        const auto planted = known (c.applicationData, c.plantedAt);
        const auto decoy = scratch.getChildFile ("decoy").getChildFile (c.name);
        // Tells from the name whether the link stands for a file: Quibor.vst3info ends with
        // "info", while VST3s and Max 8 do not and lead to folders.
        const auto plantedFile = planted.getFileName().endsWith ("info");

        if (c.link)
        {
            // The decoy holds what the link's place would: the cache's entries, or the one file.
            writeFile (plantedFile ? decoy : decoy.getChildFile ("Quibor.vst3info"), "{}");

            // A link at Max 8 reaches the entry through Settings/VST3s, one at VST3s reaches it
            // directly. With both files written, either link would lead a careless deletion to an
            // entry.
            if (! plantedFile)
                writeFile (decoy.getChildFile ("Settings/VST3s/Quibor.vst3info"), "{}");

            // Only the parent is made, as the link itself takes the last name and cannot be
            // created where something already is.
            ASSERT_TRUE (planted.getParentDirectory().createDirectory().wasOk());

            if (! makeLink (decoy, planted))
                GTEST_SKIP() << "links cannot be made here";
        }
        else
        {
            // The entry is written before the folder changes hands, while the test can still
            // surely write there.
            writeFile (cacheFolder.getChildFile ("Quibor.vst3info"), "{}");

            if (! giveToAnotherAccount (planted))
                GTEST_SKIP() << "the test cannot give a folder to another account here";
        }

        // For a link the listing starts one folder above the decoy, so the loss of the decoy
        // itself would show as well as the loss of its content.
        const auto before = contentsOf (c.link ? decoy.getParentDirectory() : planted);
        clearMaxPluginCache ("Quibor.vst3", "Quibor_Fx.vst3");
        EXPECT_EQ (contentsOf (c.link ? decoy.getParentDirectory() : planted), before);

        // Left alone, the link too: what it is was not the installer's to judge.
        if (c.link)
        {
            EXPECT_TRUE (planted.isSymbolicLink());
        }

        // Two cases use the user's folder and two the common one, so what was planted must go
        // before the next case. The deletion does not follow links, which is why the decoy is
        // removed separately.
        ASSERT_TRUE (known (c.applicationData, "Cycling '74").deleteRecursively());
        ASSERT_TRUE (scratch.getChildFile ("decoy").deleteRecursively());
    }
}
