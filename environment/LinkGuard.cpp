#include "LinkGuard.h"

#include "Environment.h"

#include "platform/FileSystem.h"

juce::File LinkGuard::firstLinkOn (const juce::File& path)
{
    const auto& root = Environment::dataRoot;
    const auto insideTree = root.getFullPathName().isNotEmpty() && path.isAChildOf (root);

    for (auto entry = path;; entry = entry.getParentDirectory())
    {
        if (FileSystem::isLink (entry))
            return entry;

        if (! insideTree || entry == root || entry == entry.getParentDirectory())
            return {};
    }
}
