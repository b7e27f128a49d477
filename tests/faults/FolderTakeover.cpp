/*
 * Builds a profile that looks installed and lists the folders a run writes in, so that a test can
 * put a decoy in the place of one and see whether the run touched it. SetUp writes the files, and
 * decoyOf copies a folder and adds the names from filesTheRunTouches that lie below it. A test
 * takes its first snapshot after decoyOf, which itself writes into the decoy, and hands it to
 * changes with a later one.
 */
#include "FolderTakeover.h"

#include "ProductFiles.h"
#include "install/InstallationRun.h"
#include "install/InstalledVersion.h"
#include "platform/KnownFolders.h"

namespace
{
    juce::File dataRoot (const InstallSettings& settings)
    {
        return juce::File (settings.dataPath);
    }

    // Names an earlier run may have left, which a run removes or puts back.
    const char* const leftoverMarks[] = { ".quibor-new-0123456789abcdef", ".quibor-old-0123456789abcdef" };

    constexpr int backupsKept = 10;
}

const std::vector<RunFolder>& runFolders()
{
    // The entries hold functions instead of paths, because the test parameters are made before
    // SetUp has filled any settings. The lambdas must capture nothing to fit the plain function
    // pointer.
    static const std::vector<RunFolder> folders = {
        { "MaxFolder", [] (const InstallSettings& s) { return juce::File (s.maxPath); } },
        { "MidiEffects", [] (const InstallSettings& s) { return juce::File (s.maxPath).getParentDirectory(); } },
        { "Vst3Folder", [] (const InstallSettings& s) { return juce::File (s.vst3Path); } },
        // The file stage looks whether these two are links once it has checked the files.
        { "HelpDir", [] (const InstallSettings& s) { return dataRoot (s).getChildFile ("help"); }, "after the device" },
        { "DataDir", [] (const InstallSettings& s) { return dataRoot (s).getChildFile ("data"); } },
        { "BackupDir", [] (const InstallSettings& s) { return dataRoot (s).getChildFile ("data/backup"); } },
        { "DataRoot", dataRoot, "after the device" },
        { "Tessarove", [] (const InstallSettings& s) { return dataRoot (s).getParentDirectory(); } },
        { "RoamingPlugInCache", [] (const InstallSettings&) { return FolderTakeover::plugInCache (false); } },
        { "CommonPlugInCache", [] (const InstallSettings&) { return FolderTakeover::plugInCache (true); } },
    };

    return folders;
}

void PrintTo (const RunFolder& folder, std::ostream* out)
{
    *out << folder.name;
}

juce::File FolderTakeover::plugInCache (bool common)
{
    using Folder = KnownFolders::Folder;
    return KnownFolders::get (common ? Folder::commonAppData : Folder::roamingAppData).getChildFile ("Cycling '74/Max 8/Settings/VST3s");
}

void FolderTakeover::SetUp()
{
    // The base goes first, as it fills the settings that the database update and the paths below
    // rely on.
    FaultRun::SetUp();
    // The data tree as an installation leaves it, without installing the files.
    ASSERT_TRUE (updateDatabase (settings));
    const ProductFiles files (settings);
    files.writeEarlierVersions();
    writeFile (files.oldDevice, "the device under its old name");
    writeFile (InstalledVersion::recordFile (juce::File (settings.dataPath)), "1.0.0\n");

    // filesTheRunTouches repeats these names. A file added only here would still be copied into a
    // decoy, but would get no leftovers beside it.
    for (const auto common : { false, true })
        for (const auto* name : { "Quibor.vst3info", "Quibor_Fx.vst3info" })
            writeFile (plugInCache (common).getChildFile (name), juce::String ("Max's cache of ") + name);
}

std::vector<juce::File> FolderTakeover::filesTheRunTouches() const
{
    const ProductFiles product (settings);
    std::vector<juce::File> files { product.device, product.oldDevice,
                                    product.plugIn, product.manual,
                                    database(),     numberFile(),
                                    logFile(),      InstalledVersion::recordFile (juce::File (settings.dataPath)) };

    // These backups need not exist: decoyOf creates the missing ones, so Quibor_1.bak to
    // Quibor_10.bak are all there to be overwritten or deleted.
    for (int number = 1; number <= backupsKept; ++number)
        files.push_back (backup (number));

    for (const auto common : { false, true })
        for (const auto* name : { "Quibor.vst3info", "Quibor_Fx.vst3info" })
            files.push_back (plugInCache (common).getChildFile (name));

    return files;
}

juce::File FolderTakeover::decoyOf (const juce::File& folder) const
{
    // Only the last part of the path is kept, so two folders of the same name would share one
    // decoy within a sandbox.
    const auto decoy = scratch.getChildFile ("decoy").getChildFile (folder.getFileName());
    EXPECT_TRUE (folder.copyDirectoryTo (decoy)) << folder.getFullPathName();

    for (const auto& file : filesTheRunTouches())
    {
        if (! file.isAChildOf (folder))
            continue;

        // The path below the folder is kept at any depth: in the decoy of "data", backup 3 becomes
        // "backup/Quibor_3.bak".
        const auto inDecoy = decoy.getChildFile (file.getRelativePathFrom (folder));

        // A copied file keeps its real bytes, and only a missing name gets a placeholder.
        if (! inDecoy.exists())
            writeFile (inDecoy, "the decoy's " + inDecoy.getFileName());

        // Each file gets both leftovers, existing or not, such as
        // "quibor.db.quibor-new-0123456789abcdef" beside "quibor.db".
        for (const auto* mark : leftoverMarks)
            writeFile (inDecoy.getSiblingFile (inDecoy.getFileName() + mark), "the decoy's leftover " + inDecoy.getFileName());
    }

    return decoy;
}

juce::String FolderTakeover::changes (const std::map<juce::String, std::string>& before, const std::map<juce::String, std::string>& after)
{
    juce::StringArray changed;

    for (const auto& [name, bytes] : before)
    {
        const auto now = after.find (name);

        if (now == after.end())
            changed.add ("gone: " + name);
        else if (now->second != bytes)
            changed.add ("changed: " + name);
    }

    // Names found only in the later snapshot never come up in the first loop. A renamed file
    // therefore shows twice, as gone and as new, and an empty result means equal snapshots.
    for (const auto& [name, bytes] : after)
        if (before.count (name) == 0)
            changed.add ("new: " + name);

    return changed.joinIntoString ("\n");
}
