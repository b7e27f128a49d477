#include "EarlierCopies.h"

#include "FileSystem.h"
#include "ReplacementFile.h"

namespace
{
    const juce::String earlierMark (".quibor-old-");

    juce::Array<juce::File> earlierCopiesOf (const juce::File& file)
    {
        juce::Array<juce::File> copies;

        for (const auto& entry : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*", juce::File::findFiles))
            if (EarlierCopies::isEarlierCopyOf (entry.getFile(), file))
                copies.add (entry.getFile());

        return copies;
    }
}

EarlierCopies::~EarlierCopies()
{
    static_cast<void> (restore());
}

juce::Result EarlierCopies::moveAside (const juce::File& file)
{
    if (! FileSystem::exists (file))
    {
        changes.push_back ({ file, {} });
        return juce::Result::ok();
    }

    const auto earlierCopy = ReplacementFile::freshSiblingOf (file, earlierMark);
    const auto moved = FileSystem::rename (file, earlierCopy);

    if (moved.wasOk())
        changes.push_back ({ file, earlierCopy });

    return moved;
}

void EarlierCopies::discard()
{
    for (const auto& change : changes)
        if (change.earlierCopy != juce::File())
            FileSystem::deleteFile (change.earlierCopy);

    changes.clear();
}

std::vector<EarlierCopies::Restored> EarlierCopies::restore()
{
    using Holds = Restored::Holds;
    std::vector<Restored> restored;

    // The latest change first: a file changed twice ends as it was at the start.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
    {
        if (change->earlierCopy != juce::File())
        {
            const auto putBack = FileSystem::moveInPlaceOf (change->earlierCopy, change->file).wasOk();
            restored.push_back ({ change->file, putBack ? Holds::earlierVersion : Holds::newVersion, ! putBack });
        }
        else if (FileSystem::isFile (change->file))
        {
            const auto takenAway = FileSystem::removeFile (change->file).wasOk();
            restored.push_back ({ change->file, takenAway ? Holds::nothing : Holds::newVersion, ! takenAway });
        }
    }

    changes.clear();
    return restored;
}

void EarlierCopies::tidyAfterEarlierRuns (const juce::File& file)
{
    auto copies = earlierCopiesOf (file);

    // Stopped between moving the file aside and putting the new one in its place.
    if (! copies.isEmpty() && ! FileSystem::exists (file) && FileSystem::rename (copies.getFirst(), file).wasOk())
        copies.remove (0);

    for (const auto& copy : copies)
        FileSystem::deleteFile (copy);
}

bool EarlierCopies::isEarlierCopyOf (const juce::File& candidate, const juce::File& file)
{
    return candidate.getParentDirectory() == file.getParentDirectory()
           && candidate.getFileName().startsWith (file.getFileName() + earlierMark);
}
