#include "ProductFiles.h"

#include "install/RunJournal.h"
#include "platform/EarlierCopies.h"
#include "platform/ReplacementFile.h"
#include "resources/BinaryData.h"
#include "support/Sandbox.h"

namespace
{
    std::string entryOf (const char* archive, int size)
    {
        juce::MemoryInputStream stream (archive, (size_t) size, false);
        juce::ZipFile zip (stream);
        const std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
        juce::MemoryBlock bytes;
        entry->readIntoMemoryBlock (bytes);
        return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
    }
}

ProductFiles::ProductFiles (const InstallSettings& settings)
    : device (juce::File (settings.maxPath).getChildFile ("=(Quibor)=.amxd")),
      plugIn (juce::File (settings.vst3Path).getChildFile ("Quibor.vst3")),
      manual (juce::File (settings.dataPath).getChildFile ("help/Quibor_User_Manual_en.pdf")),
      oldDevice (juce::File (settings.maxPath).getChildFile ("-=(QUIBOR)=-.amxd"))
{
}

std::string ProductFiles::earlierVersionOf (const juce::File& file)
{
    return "earlier version of " + file.getFileName().toStdString();
}

std::string ProductFiles::newVersionOf (const juce::File& file)
{
    if (file.getFileExtension() == ".amxd")
        return entryOf (BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize);

    if (file.getFileExtension() == ".vst3")
        return entryOf (BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize);

    return { BinaryData::Quibor_User_Manual_en_pdf, (size_t) BinaryData::Quibor_User_Manual_en_pdfSize };
}

void ProductFiles::writeEarlierVersions() const
{
    for (const auto* file : { &device, &plugIn, &manual })
        Sandbox::writeFile (*file, earlierVersionOf (*file));
}

void ProductFiles::expectEachWhole (bool missingAllowed) const
{
    for (const auto* file : { &device, &plugIn, &manual })
    {
        SCOPED_TRACE (file->getFullPathName());

        if (missingAllowed && ! file->exists())
            continue;

        const auto bytes = Sandbox::readBytes (*file);
        EXPECT_TRUE (bytes == earlierVersionOf (*file) || bytes == newVersionOf (*file)) << bytes.size() << " bytes";
    }
}

void ProductFiles::expectAllEarlier() const
{
    for (const auto* file : { &device, &plugIn, &manual })
        EXPECT_EQ (Sandbox::readBytes (*file), earlierVersionOf (*file)) << file->getFullPathName();
}

void ProductFiles::expectNone() const
{
    for (const auto* file : { &device, &plugIn, &manual })
        EXPECT_FALSE (file->exists()) << file->getFullPathName();
}

void ProductFiles::expectAllNew() const
{
    for (const auto* file : { &device, &plugIn, &manual })
        EXPECT_TRUE (Sandbox::readBytes (*file) == newVersionOf (*file)) << file->getFullPathName();

    expectNoTemporaryFiles();
}

void ProductFiles::expectNoTemporaryFiles() const
{
    for (const auto* file : { &device, &plugIn, &manual, &oldDevice })
        for (const auto& sibling : file->getParentDirectory().findChildFiles (juce::File::findFiles, false))
            EXPECT_FALSE (ReplacementFile::isTemporaryFileOf (sibling, *file) || EarlierCopies::isEarlierCopyOf (sibling, *file))
                << sibling.getFullPathName();

    EXPECT_FALSE (RunJournal::defaultFile().exists()) << "a run that ended leaves no journal";
}
