#include "FileInstallation.h"

#include "app/Failpoint.h"
#include "app/string_exception.h"
#include "platform/FileSystem.h"
#include "resources/BinaryData.h"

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

    void createFolderIfMissing (const juce::File& folder, const juce::String& failure)
    {
        if (FileSystem::exists (folder))
            return;

        const auto result = FileSystem::createFolder (folder);

        if (result.failed())
            throw string_exception (withReason (failure, folder, result.getErrorMessage()));
    }

    void removeExistingFile (const juce::File& file, bool (*remove) (const juce::File&))
    {
        if (FileSystem::isFile (file) && ! remove (file))
            throw string_exception ("Couldn't delete existing file:\n" + file.getFullPathName());
    }

    template <typename Copy>
    void copyNewFile (const juce::File& file, Copy&& copy)
    {
        try
        {
            copy();
        }
        catch (const std::exception& e)
        {
            throw string_exception (withReason ("Couldn't copy new file", file, juce::String::fromUTF8 (e.what())));
        }
    }

    void replaceFromArchive (const juce::File& file, const char* archive, int archiveSize)
    {
        removeExistingFile (file, FileSystem::deleteRecursively);
        copyNewFile (file, [&] { extractArchive (file, archive, (size_t) archiveSize); });
    }

    void writeManual (const juce::File& file)
    {
        if (FileSystem::isReadOnlyFile (file))
            throw string_exception ("No write-access");

        juce::FileOutputStream out (file, 16384);

        if (out.failedToOpen())
            throw string_exception ("Failed to open");

        const auto written = out.write (BinaryData::Quibor_User_Manual_en_pdf, (size_t) BinaryData::Quibor_User_Manual_en_pdfSize);
        out.flush();

        // A full disk would otherwise leave a truncated manual behind a reported success.
        if (! written || out.getStatus().failed())
            throw string_exception ("Failed to write");
    }

    void expectUnpackedInFull (const juce::ZipFile& zip, const juce::File& folder)
    {
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);

            if (! entry->filename.endsWithChar ('/') && folder.getChildFile (entry->filename).getSize() != entry->uncompressedSize)
                throw string_exception ("Failed to write");
        }
    }
}

void installFiles (const InstallSettings& settings, std::function<void (int)> progress)
{
    const juce::File dataPath (settings.dataPath);
    createFolderIfMissing (dataPath, "Couldn't create data-path");
    reportStep (progress, 1);

    const juce::File maxPath (settings.maxPath);
    replaceFromArchive (maxPath.getChildFile ("=(Quibor)=.amxd"), BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize);

    // The device was once installed under this name; a copy that cannot go does no harm.
    const auto oldDevice = maxPath.getChildFile ("-=(QUIBOR)=-.amxd");
    if (FileSystem::isFile (oldDevice))
        FileSystem::deleteRecursively (oldDevice);

    reportStep (progress, 2);
    QUIBOR_FAILPOINT ("after the device");

    const juce::File vst3Path (settings.vst3Path);
    replaceFromArchive (vst3Path.getChildFile ("Quibor.vst3"), BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize);
    reportStep (progress, 3);
    QUIBOR_FAILPOINT ("after the plug-in");

    const auto helpPath = dataPath.getChildFile ("help");
    createFolderIfMissing (helpPath, "Couldn't create help-path");

    const auto manual = helpPath.getChildFile ("Quibor_User_Manual_en.pdf");
    removeExistingFile (manual, FileSystem::deleteFile);
    copyNewFile (manual, [&] { writeManual (manual); });
    reportStep (progress, 4);
}

void extractArchive (const juce::File& target, const void* data, size_t size)
{
    if (FileSystem::isReadOnlyFile (target))
        throw string_exception ("Access denied.");

    juce::MemoryInputStream stream (data, size, false);
    juce::ZipFile zip (stream);

    // Reporting success with the file missing or cut short (the unpacking does
    // not look at its writes) would send the user off without a working copy.
    const auto result = zip.uncompressTo (target.getParentDirectory(), true);

    if (result.failed())
        throw string_exception (result.getErrorMessage());

    expectUnpackedInFull (zip, target.getParentDirectory());
}
