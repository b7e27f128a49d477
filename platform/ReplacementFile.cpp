#include "ReplacementFile.h"

#include "platform/FileSystem.h"
#include "platform/FolderPins.h"
#include "platform/NewFile.h"

namespace
{
    const juce::String temporaryMark (".quibor-new-");
    constexpr int chunkSize = 65536;

    juce::Result withReason (const juce::String& failure, const juce::Result& status)
    {
        const auto reason = status.getErrorMessage().trim();
        return juce::Result::fail (reason.isEmpty() ? failure : failure + "\n" + reason);
    }

    juce::Result failedToWrite (const juce::Result& status)
    {
        return withReason ("Failed to write", status);
    }

    // Marks of names beside a file are no longer than this.
    constexpr int longestMark = 12;
    constexpr int longestNumber = 16;
}

ReplacementFile::ReplacementFile (const juce::File& targetFile) : target (targetFile)
{
    removeLeftovers();
    temporary = freshSiblingOf (target, temporaryMark);
}

ReplacementFile::~ReplacementFile()
{
    if (FileSystem::isFile (temporary))
        FileSystem::deleteFile (temporary);
}

juce::File ReplacementFile::freshSiblingOf (const juce::File& file, const juce::String& mark)
{
    jassert (mark.length() <= longestMark);

    for (;;)
    {
        const auto candidate =
            file.getSiblingFile (file.getFileName() + mark + juce::String::toHexString ((juce::int64) NewFile::unpredictableNumber()));

        if (! FileSystem::exists (candidate))
            return candidate;
    }
}

int ReplacementFile::longestPathFor (const juce::File& target)
{
    return FileSystem::pathLength (target) + longestMark + longestNumber;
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

    // Installers of this product take turns (their cross-process lock); one
    // without it could lose a file it is still writing here, and would then
    // report a failure: the target stays whole either way.
    for (const auto& leftover : leftovers)
        FileSystem::deleteFile (leftover);
}

juce::Result ReplacementFile::write (juce::InputStream& content)
{
    const auto folderHeld = FolderPins::checkBeforeUse (temporary);

    if (folderHeld.failed())
        return withReason ("Failed to open", folderHeld);

    NewFile out (temporary);

    if (out.status().failed())
        return withReason ("Failed to open", out.status());

    juce::HeapBlock<char> chunk (chunkSize);
    juce::int64 written = 0;

    for (auto got = content.read (chunk, chunkSize); got > 0; got = content.read (chunk, chunkSize))
    {
        const auto wrote = out.write (chunk, (size_t) got);

        if (wrote.failed())
            return failedToWrite (wrote);

        written += got;
    }

    // Content that ends early (a damaged archive) must not pass for a complete file.
    const auto expected = content.getTotalLength();

    if (expected >= 0 && written != expected)
        return juce::Result::fail ("Failed to write");

    const auto flushed = out.flush();
    return flushed.failed() ? failedToWrite (flushed) : juce::Result::ok();
}

juce::Result ReplacementFile::putInPlace()
{
    return FileSystem::moveInPlaceOf (temporary, target);
}
