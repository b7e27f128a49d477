#include "Benchmarks.h"

#include "Harness.h"
#include "ProcessRunner.h"
#include "install/FileInstallation.h"
#include "resources/BinaryData.h"

#include <juce_core/juce_core.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int rounds = 15;

    /** An installation archive's one Deflate stream, located by its local header. */
    struct DeflateEntry
    {
        const unsigned char* data = nullptr;
        size_t compressedSize = 0;
        size_t uncompressedSize = 0;
        std::string name;
    };

    unsigned readLittleEndian (const unsigned char* p, int bytes)
    {
        unsigned value = 0;

        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | p[i];

        return value;
    }

    DeflateEntry findEntry (const char* archive, int archiveSize)
    {
        juce::MemoryInputStream stream (archive, (size_t) archiveSize, false);
        juce::ZipFile zip (stream);
        const auto* entry = zip.getEntry (0);
        const auto* header = reinterpret_cast<const unsigned char*> (archive);

        if (entry == nullptr || readLittleEndian (header, 4) != 0x04034b50 || readLittleEndian (header + 8, 2) != 8)
            throw std::runtime_error ("the archive does not start with a Deflate entry");

        // The size comes from the central directory: a local header may leave it to a data
        // descriptor. Inflating stops at the stream's end, so the rest of the archive may follow.
        DeflateEntry result;
        result.data = header + 30 + readLittleEndian (header + 26, 2) + readLittleEndian (header + 28, 2);
        result.compressedSize = (size_t) (header + archiveSize - result.data);
        result.uncompressedSize = (size_t) entry->uncompressedSize;
        result.name = entry->filename.toStdString();
        return result;
    }

    void writeWhole (const juce::File& file, const void* data, size_t size)
    {
        auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");

        if (out == nullptr || std::fwrite (data, 1, size, out) != size || std::fclose (out) != 0)
            throw std::runtime_error ("could not write " + file.getFullPathName().toStdString());
    }

    void syncAndClose (int descriptor, const juce::File& file)
    {
        const auto synced = ::fsync (descriptor) == 0;

        if (::close (descriptor) != 0 || ! synced)
            throw std::runtime_error ("could not sync " + file.getFullPathName().toStdString());
    }

    /** What the installer must do at the least for a file the user may
        already have: write it whole beside the target, on the disk, then
        rename it over the target and put the rename on the disk too. */
    void writeDurably (const juce::File& file, const void* data, size_t size)
    {
        const auto temporary = file.getSiblingFile (file.getFileName() + ".new");
        const auto descriptor = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

        if (descriptor < 0 || ::write (descriptor, data, size) != (ssize_t) size)
            throw std::runtime_error ("could not write " + temporary.getFullPathName().toStdString());

        syncAndClose (descriptor, temporary);

        if (std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
            throw std::runtime_error ("could not rename " + temporary.getFullPathName().toStdString());

        const auto folder = file.getParentDirectory();
        syncAndClose (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder);
    }

    using Writer = void (*) (const juce::File&, const void*, size_t);

    void inflateInto (const DeflateEntry& entry, const juce::File& folder, Writer write)
    {
        std::unique_ptr<unsigned char[]> buffer (new unsigned char[entry.uncompressedSize]);
        z_stream z {};
        inflateInit2 (&z, -MAX_WBITS);
        z.next_in = const_cast<unsigned char*> (entry.data);
        z.avail_in = (uInt) entry.compressedSize;
        z.next_out = buffer.get();
        z.avail_out = (uInt) entry.uncompressedSize;
        const auto status = inflate (&z, Z_FINISH);
        inflateEnd (&z);

        if (status != Z_STREAM_END)
            throw std::runtime_error ("inflate failed");

        write (folder.getChildFile (entry.name), buffer.get(), entry.uncompressedSize);
    }

    /** The three target folders of one round, made fresh for every side. */
    struct Targets
    {
        juce::File root, maxPath, vst3Path, dataPath;

        void make (const juce::File& parent)
        {
            root = parent.getNonexistentChildFile ("round", {}, false);
            maxPath = root.getChildFile ("Max MIDI Effect");
            vst3Path = root.getChildFile ("VST3");
            dataPath = root.getChildFile ("Quibor");

            for (const auto& folder : { maxPath, vst3Path, dataPath })
                folder.createDirectory();
        }

        void remove() const { root.deleteRecursively(); }
    };
}

void runFileBenchmarks (const juce::File& workFolder)
{
    const auto device = findEntry (BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize);
    const auto plugin = findEntry (BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize);

    // The tools read the same archives and manual from disk, as a user's copy would be.
    const auto sources = workFolder.getChildFile ("sources");
    sources.createDirectory();
    const auto maxZip = sources.getChildFile ("Quibor_Max.zip");
    const auto winZip = sources.getChildFile ("Quibor_Win.zip");
    const auto manual = sources.getChildFile ("Quibor_User_Manual_en.pdf");
    writeWhole (maxZip, BinaryData::Quibor_Max_zip, (size_t) BinaryData::Quibor_Max_zipSize);
    writeWhole (winZip, BinaryData::Quibor_Win_zip, (size_t) BinaryData::Quibor_Win_zipSize);
    writeWhole (manual, BinaryData::Quibor_User_Manual_en_pdf, (size_t) BinaryData::Quibor_User_Manual_en_pdfSize);

    Targets targets;
    const auto prepare = [&] { targets.make (workFolder); };
    const auto cleanUp = [&] { targets.remove(); };

    const Harness::Side installer { prepare,
                                    [&]
                                    {
                                        InstallSettings settings;
                                        settings.maxPath = targets.maxPath.getFullPathName();
                                        settings.vst3Path = targets.vst3Path.getFullPathName();
                                        settings.dataPath = targets.dataPath.getFullPathName();
                                        installFiles (settings, {});
                                    },
                                    cleanUp };

    const auto physicalWith = [&] (Writer write)
    {
        return Harness::Side { prepare,
                               [&, write]
                               {
                                   inflateInto (device, targets.maxPath, write);
                                   inflateInto (plugin, targets.vst3Path, write);
                                   const auto help = targets.dataPath.getChildFile ("help");
                                   help.createDirectory();
                                   write (help.getChildFile ("Quibor_User_Manual_en.pdf"), BinaryData::Quibor_User_Manual_en_pdf,
                                          (size_t) BinaryData::Quibor_User_Manual_en_pdfSize);
                               },
                               cleanUp };
    };

    // cp needs the help folder; making it is left out of the tools' time.
    const Harness::Side tools { [&]
                                {
                                    prepare();
                                    targets.dataPath.getChildFile ("help").createDirectory();
                                },
                                [&]
                                {
                                    ProcessRunner::run ({ "unzip", "-q", "-o", maxZip.getFullPathName().toStdString(), "-d",
                                                          targets.maxPath.getFullPathName().toStdString() });
                                    ProcessRunner::run ({ "unzip", "-q", "-o", winZip.getFullPathName().toStdString(), "-d",
                                                          targets.vst3Path.getFullPathName().toStdString() });
                                    ProcessRunner::run ({ "cp", manual.getFullPathName().toStdString(),
                                                          targets.dataPath.getChildFile ("help").getFullPathName().toStdString() });
                                },
                                cleanUp };

    const auto medians = Harness::compare ({ installer, physicalWith (writeWhole), tools, physicalWith (writeDurably) }, rounds);
    const auto toPhysical = medians[0] / medians[1];
    const auto toTools = medians[0] / medians[2];
    const auto toDurable = medians[0] / medians[3];

    Table::printRow ("Installation: installFiles vs zlib + writes", Table::milliseconds (medians[0]), Table::milliseconds (medians[1]),
                     Table::ratio (toPhysical), "<= x 1.15", Table::verdict (toPhysical <= 1.15));
    Table::printRow ("Installation: installFiles vs zlib + synced writes", Table::milliseconds (medians[0]),
                     Table::milliseconds (medians[3]), Table::ratio (toDurable), "<= x 1.15", Table::verdict (toDurable <= 1.15));
    Table::printRow ("Installation: installFiles vs unzip, cp", Table::milliseconds (medians[0]), Table::milliseconds (medians[2]),
                     Table::ratio (toTools), "< x 1.00", Table::verdict (toTools < 1.0));
}
