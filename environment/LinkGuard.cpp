#include "LinkGuard.h"

#include "Environment.h"

#include "platform/FileSystem.h"

juce::File LinkGuard::firstLinkOn (const juce::File& path)
{
    const auto& root = Environment::dataRoot;

    // Nothing lies inside an unset root: only the path itself is looked at.
    const auto insideTree = path.isAChildOf (root);

    for (auto entry = path;; entry = entry.getParentDirectory())
    {
        if (FileSystem::isLink (entry))
            return entry;

        // Above the root the folders are the system's and the user's own,
        // links among them (a moved profile, a mounted drive) are theirs to
        // keep; the drive's root ends the walk should the root never come.
        if (! insideTree || entry == root || entry == entry.getParentDirectory())
            return {};
    }
}
