#include "FileInstallation.h"

#include "RunJournal.h"
#include "string_exception.h"
#include "database/Failpoint.h"
#include "environment/Log.h"
#include "platform/EarlierCopies.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"
#include "resources/BinaryData.h"

#include <algorithm>

namespace
{
    constexpr int numSteps = 4;

    void reportStep (const std::function<void (int)>& progress, int step)
    {
        if (progress)
            progress ((int) (100.0f / (float) numSteps * (float) step));
    }

    juce::String withReason (const juce::String& failure, const juce::File& path, const juce::String& reason)
    {
        return failure + ":\n" + path.getFullPathName() + "\n\nReason:\n" + reason;
    }

    // The installer runs elevated; a link planted in the user's data folder
    // would send its writes wherever the link points.
    void refuseLink (const juce::File& folder, const juce::String& failure)
    {
        if (FileSystem::isLink (folder))
            throw string_exception (
                withReason (failure, folder,
                            "It is a link to another place, and the installer does not write through links in its data folder."));
    }

    void createFolderIfMissing (const juce::File& folder, const juce::String& failure)
    {
        refuseLink (folder, failure);

        if (FileSystem::exists (folder))
            return;

        const auto result = FileSystem::createFolder (folder);

        if (result.failed())
            throw string_exception (withReason (failure, folder, result.getErrorMessage()));
    }

    const juce::String folderOfTheSameName ("A folder of the same name is in the way; it was left as it is.");

    /** A failure that already names its file, passed on as it is. */
    class CannotDelete : public string_exception
    {
    public:
        using string_exception::string_exception;
    };

    CannotDelete cannotDelete (const juce::File& file, const juce::Result& refusal)
    {
        const auto holders = FileSystem::isHeld (file) ? std::optional (FileSystem::programsHolding (file)) : std::nullopt;
        const auto reason = FileSystem::isReadOnlyFile (file) ? juce::String() : refusal.getErrorMessage();
        return CannotDelete (cannotDeleteText (file, holders, reason));
    }

    template <typename Copy>
    void copyNewFile (const juce::File& file, Copy&& copy)
    {
        try
        {
            copy();
        }
        catch (const CannotDelete&)
        {
            throw;
        }
        catch (const std::exception& e)
        {
            throw string_exception (withReason ("Couldn't copy new file", file, juce::String::fromUTF8 (e.what())));
        }
    }

    // A link is replaced like a file; a real folder is never removed.
    bool folderInTheWay (const juce::File& file)
    {
        return FileSystem::isFolder (file) && ! FileSystem::isLink (file);
    }

    void throwIfFailed (const juce::Result& result)
    {
        if (result.failed())
            throw string_exception (result.getErrorMessage());
    }

    void replaceWith (const juce::File& file, juce::InputStream& content, EarlierCopies& earlierCopies)
    {
        ReplacementFile replacement (file);
        throwIfFailed (replacement.write (content));
        QUIBOR_FAILPOINT ("before a file is put in place");

        const auto movedAside = earlierCopies.moveAside (file);

        if (movedAside.failed())
            throw cannotDelete (file, movedAside);

        QUIBOR_FAILPOINT ("after the earlier copy is moved aside");
        throwIfFailed (replacement.putInPlace());
    }

    // The earlier copy is replaced only once the new one is complete; one
    // that could not be removed, or a folder in its place, is reported before
    // any product file is written.
    // The temporary file and the earlier copy beside a target have longer
    // names than the target: where the system allows no long paths, a target
    // that just fits could not be replaced.
    void refuseTooLong (const juce::File& file)
    {
        const auto needed = ReplacementFile::longestPathFor (file);
        const auto allowed = FileSystem::longestPath();

        if (needed > allowed)
            throw string_exception (withReason ("Couldn't copy new file", file,
                                                "The path is too long: installing this file needs paths of up to " + juce::String (needed)
                                                    + " characters, and this system allows " + juce::String (allowed)
                                                    + ". Choose a folder with a shorter path."));
    }

    void refuseUnreplaceable (const juce::File& file, const juce::String& reasonForAFolder)
    {
        refuseTooLong (file);

        if (FileSystem::isFile (file))
        {
            const auto removable = FileSystem::canRemove (file);

            if (removable.failed())
                throw cannotDelete (file, removable);
        }

        if (folderInTheWay (file))
            throw string_exception (withReason ("Couldn't copy new file", file, reasonForAFolder));
    }

    juce::String versionLeft (EarlierCopies::Restored::Holds holds)
    {
        switch (holds)
        {
            case EarlierCopies::Restored::Holds::earlierVersion: return "the earlier version";
            case EarlierCopies::Restored::Holds::newVersion: return "the new version";
            case EarlierCopies::Restored::Holds::nothing: break;
        }

        return "not there, as before";
    }

    // A step of the restore that failed even after waiting out a hold (a
    // scanner or a host that took the new file at once) would leave a mix
    // of versions unseen; the user is told each file's, and so is the log.
    juce::String unfinishedRestoreText (const std::vector<EarlierCopies::Restored>& restored)
    {
        if (std::none_of (restored.begin(), restored.end(), [] (const auto& file) { return file.stepFailed; }))
            return {};

        juce::StringArray lines;

        for (const auto& file : restored)
            lines.add (file.file.getFullPathName() + ": " + versionLeft (file.holds));

        writeLog ("The earlier files could not all be put back", "FileInstallation.installFiles", lines);
        return "\n\nThe earlier files could not all be put back. The installer left them so:\n" + lines.joinIntoString ("\n")
               + "\n\nRun the installer again to finish the installation.";
    }

    // A run that was stopped (killed, or its copies refused to go back) is
    // finished first, as its journal tells; without one, each file missing
    // gets an earlier copy back by its name.
    void finishStoppedRun (const RunJournal& journal, EarlierCopies& earlierCopies, const juce::Array<juce::File>& productFiles)
    {
        const auto stoppedRun = journal.read();

        if (! stoppedRun.has_value())
        {
            for (const auto& file : productFiles)
            {
                if (EarlierCopies::hasEarlierCopies (file))
                    writeLog ("No journal tells what an earlier run left; its copies are tidied by their names",
                              "FileInstallation.installFiles", { file.getFullPathName() });

                EarlierCopies::putBackWhereMissing (file);
            }

            return;
        }

        if (const auto notPutBack = earlierCopies.takeOver (*stoppedRun))
            throw cannotDelete (notPutBack->file, juce::Result::fail (notPutBack->reason));
    }

    void unpack (const juce::File& target, const void* data, size_t size, EarlierCopies& earlierCopies)
    {
        if (FileSystem::isReadOnlyFile (target))
            throw string_exception ("Access denied.");

        juce::MemoryInputStream stream (data, size, false);
        juce::ZipFile zip (stream);
        const auto folder = target.getParentDirectory();

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto& name = zip.getEntry (i)->filename;

            if (name.endsWithChar ('/'))
                continue;

            const auto file = folder.getChildFile (name);

            if (! file.isAChildOf (folder))
                throw string_exception ("The archive's entry " + name + " lies outside the folder.");

            // Many plug-ins come as a bundle folder of this name.
            if (folderInTheWay (file))
                throw string_exception (folderOfTheSameName);

            const auto folderMade = FileSystem::createFolder (file.getParentDirectory());

            if (folderMade.failed())
                throw string_exception (folderMade.getErrorMessage());

            const std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (i));

            if (entry == nullptr)
                throw string_exception ("Failed to write");

            replaceWith (file, *entry, earlierCopies);
        }
    }

    void replaceFromArchive (const juce::File& file, const char* archive, int archiveSize, EarlierCopies& earlierCopies)
    {
        copyNewFile (file, [&] { unpack (file, archive, (size_t) archiveSize, earlierCopies); });
    }

    void writeManual (const juce::File& file, EarlierCopies& earlierCopies)
    {
        juce::MemoryInputStream manual (BinaryData::Quibor_User_Manual_en_pdf, (size_t) BinaryData::Quibor_User_Manual_en_pdfSize, false);
        copyNewFile (file, [&] { replaceWith (file, manual, earlierCopies); });
    }
}

void installFiles (const InstallSettings& settings, std::function<void (int)> progress)
{
    const juce::File dataPath (settings.dataPath);
    const juce::File maxPath (settings.maxPath);
    const juce::File vst3Path (settings.vst3Path);
    const auto helpPath = dataPath.getChildFile ("help");
    const auto device = maxPath.getChildFile ("=(Quibor)=.amxd");
    const auto oldDevice = maxPath.getChildFile ("-=(QUIBOR)=-.amxd");
    const auto plugIn = vst3Path.getChildFile ("Quibor.vst3");
    const auto manual = helpPath.getChildFile ("Quibor_User_Manual_en.pdf");

    const juce::Array<juce::File> productFiles { device, oldDevice, plugIn, manual };
    const RunJournal journal (RunJournal::defaultFile(), productFiles);
    EarlierCopies earlierCopies ([&journal] (const std::vector<EarlierCopies::Step>& steps) { return journal.write (steps); });

    // What an earlier run left in a folder of the data tree is only touched
    // once the folder is known to be no link.
    refuseLink (dataPath, "Couldn't create data-path");
    refuseLink (helpPath, "Couldn't create help-path");

    finishStoppedRun (journal, earlierCopies, productFiles);

    // A run that stopped after the device would leave it beside an older
    // plug-in; what can be known beforehand is known before anything is written.
    refuseUnreplaceable (device, folderOfTheSameName);
    refuseUnreplaceable (plugIn, folderOfTheSameName);
    refuseUnreplaceable (manual, "Failed to open");

    // The old device is moved aside too, under a name longer than its own.
    if (FileSystem::isFile (oldDevice))
        refuseTooLong (oldDevice);

    QUIBOR_FAILPOINT ("after the up-front checks");

    // Should this run stop too, the earlier versions are still beside the files.
    earlierCopies.removeLeftOvers (productFiles);

    createFolderIfMissing (dataPath, "Couldn't create data-path");
    reportStep (progress, 1);
    createFolderIfMissing (helpPath, "Couldn't create help-path");

    // What cannot be foreseen (a full disk, a holder that came later) puts
    // back every file replaced before it.
    const auto replaceAll = [&]
    {
        replaceFromArchive (device, BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize, earlierCopies);

        // The device was once installed under this name; a copy that cannot go
        // does no harm, and a read-only one is left as it is.
        if (FileSystem::isFile (oldDevice) && ! FileSystem::isReadOnlyFile (oldDevice))
            earlierCopies.moveAside (oldDevice, EarlierCopies::Purpose::remove);

        reportStep (progress, 2);
        QUIBOR_FAILPOINT ("after the device");

        replaceFromArchive (plugIn, BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize, earlierCopies);
        reportStep (progress, 3);
        QUIBOR_FAILPOINT ("after the plug-in");

        writeManual (manual, earlierCopies);
        QUIBOR_FAILPOINT ("after the manual");
    };

    try
    {
        replaceAll();
    }
    catch (const std::exception& e)
    {
        throw string_exception (juce::String::fromUTF8 (e.what()) + unfinishedRestoreText (earlierCopies.restore()));
    }

    earlierCopies.discard();
    reportStep (progress, 4);
}

juce::String cannotDeleteText (const juce::File& file, const std::optional<juce::StringArray>& holders, const juce::String& reason)
{
    auto text = "Couldn't delete existing file:\n" + file.getFullPathName();

    // A user who is told what holds the file knows what to close; one whom
    // nothing holds is told the system's reason (an access list, a protected
    // folder).
    if (holders.has_value())
        text << "\n\n" << inUseParagraph (*holders);
    else if (reason.isNotEmpty())
        text << "\n\nReason:\n" << reason;

    return text;
}

juce::String inUseParagraph (const juce::StringArray& programs)
{
    if (programs.isEmpty())
        return "It is in use by another program, such as a DAW that has loaded it. Close it, then install again.";

    if (programs.size() == 1)
        return "It is in use by " + programs[0] + ". Close it, then install again.";

    auto allButLast = programs;
    allButLast.remove (allButLast.size() - 1);
    return "It is in use by " + allButLast.joinIntoString (", ") + " and " + programs[programs.size() - 1]
           + ". Close them, then install again.";
}

void extractArchive (const juce::File& target, const void* data, size_t size)
{
    EarlierCopies earlierCopies;
    unpack (target, data, size, earlierCopies);
    earlierCopies.discard();
}
