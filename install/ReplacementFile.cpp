#include "ReplacementFile.h"

#include "string_exception.h"
#include "platform/FileSystem.h"

namespace
{
    const juce::String temporaryMark (".quibor-new-");
    constexpr int chunkSize = 65536;

    juce::String failedToWrite (const juce::Result& status)
    {
        const auto reason = status.getErrorMessage().trim();
        return reason.isEmpty() ? juce::String ("Failed to write") : "Failed to write\n" + reason;
    }

    // A short write leaves no reason in the stream's status; writing the rest
    // asks the system again, and then it tells why (a full disk).
    void writeAll (juce::FileOutputStream& out, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto before = out.getPosition();

            if (out.write (data, size))
                return;

            const auto taken = (size_t) (out.getPosition() - before);

            if (taken == 0 || out.getStatus().failed())
                throw string_exception (failedToWrite (out.getStatus()));

            data += taken;
            size -= taken;
        }
    }

    juce::File freshTemporaryFor (const juce::File& target)
    {
        for (;;)
        {
            const auto candidate = target.getSiblingFile (target.getFileName() + temporaryMark
                                                          + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));

            if (! FileSystem::exists (candidate))
                return candidate;
        }
    }
}

ReplacementFile::ReplacementFile (const juce::File& targetFile)
    : target (targetFile)
{
    removeLeftovers();
    temporary = freshTemporaryFor (target);
}

ReplacementFile::~ReplacementFile()
{
    if (FileSystem::isFile (temporary))
        FileSystem::deleteFile (temporary);
}

bool ReplacementFile::isTemporaryFileOf (const juce::File& candidate, const juce::File& target)
{
    return candidate.getParentDirectory() == target.getParentDirectory()
        && candidate.getFileName().startsWith (target.getFileName() + temporaryMark);
}

void ReplacementFile::removeLeftovers() const
{
    juce::Array<juce::File> leftovers;

    for (const auto& entry : juce::RangedDirectoryIterator (target.getParentDirectory(), false, "*", juce::File::findFiles))
        if (isTemporaryFileOf (entry.getFile(), target))
            leftovers.add (entry.getFile());

    // Another installer's file that is still being written may go too; that
    // installer then reports a failure, and the target stays whole either way.
    for (const auto& leftover : leftovers)
        FileSystem::deleteFile (leftover);
}

void ReplacementFile::write (juce::InputStream& content)
{
    auto out = std::make_unique<juce::FileOutputStream> (temporary, 0);

    // Always a fresh file, never the end of one that is there already.
    if (out->failedToOpen() || ! out->setPosition (0) || out->truncate().failed())
        throw string_exception ("Failed to open");

    juce::HeapBlock<char> chunk (chunkSize);
    juce::int64 written = 0;

    for (auto got = content.read (chunk, chunkSize); got > 0; got = content.read (chunk, chunkSize))
    {
        writeAll (*out, chunk, (size_t) got);
        written += got;
    }

    // Content that ends early (a damaged archive) must not pass for a complete file.
    const auto expected = content.getTotalLength();

    if (expected >= 0 && written != expected)
        throw string_exception ("Failed to write");

    out->flush();
    const auto status = out->getStatus();
    out.reset();

    if (status.failed())
        throw string_exception (failedToWrite (status));
}

juce::Result ReplacementFile::putInPlace()
{
    return FileSystem::moveInPlaceOf (temporary, target);
}
