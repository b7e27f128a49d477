/*
 * Opens the folders of a path from the top down, keeps them open, and later compares each held
 * entry with what its path leads to. pin() does the opening through pinLocked(), which hands links
 * to pinFollowed(); checkBeforeUse() does the comparing. FileSystem::createFolder() shows the
 * order of use: check, make the folder, then pin it. The pins and the count of open scopes are
 * shared by the whole process under one mutex.
 */
#include "FolderPins.h"

#include "HeldEntry.h"

#include <mutex>
#include <vector>

namespace
{
    struct Pin
    {
        juce::File path;
        std::unique_ptr<HeldEntry> entry;
    };

    // Guards both variables below. It is not recursive, so the helpers here expect it to be held
    // already and must not lock it themselves.
    std::mutex pinsLock;
    int openScopes = 0;
    std::vector<Pin> pins;

    bool isPinned (const juce::File& path)
    {
        for (const auto& pin : pins)
            if (pin.path == path)
                return true;

        return false;
    }

    /** The folders from the top of the path down to it; the root of a drive or
        of the file system cannot be renamed and is left out. */
    juce::Array<juce::File> foldersDownTo (const juce::File& folder)
    {
        juce::Array<juce::File> folders;

        // The root is its own parent, which ends the loop. For C:\a\b the list is C:\a, then
        // C:\a\b.
        for (auto entry = folder; entry.getParentDirectory() != entry; entry = entry.getParentDirectory())
            folders.insert (0, entry);

        return folders;
    }

    juce::Result failedAt (const juce::File& folder, const juce::String& reason)
    {
        return juce::Result::fail ("The folder\n" + folder.getFullPathName()
                                   + "\ncould not be held while the installer works in it.\n\nReason:\n" + reason);
    }

    /** Pins the link and the folder it leads to, under the same path. */
    juce::Result pinFollowed (const juce::File& link, std::unique_ptr<HeldEntry> linkEntry)
    {
        // The owner is read from the entry already held, not from the path again, and before
        // anything behind the link is opened.
        if (! HeldEntry::isSystemOwner (linkEntry->owner()))
            return juce::Result::fail (FolderPins::untrustedLinkText (link));

        auto failure = juce::Result::ok();
        auto target = HeldEntry::openFollowing (link, HeldEntry::Way::pin, failure);

        if (target == nullptr)
            return failedAt (link, failure.getErrorMessage());

        // Link and target become two pins because each is checked in the way it was opened: one
        // notices a replaced link, the other a replaced folder behind it.
        pins.push_back ({ link, std::move (linkEntry) });

        if (target->kind() == HeldEntry::Kind::folder)
            pins.push_back ({ link, std::move (target) });

        return juce::Result::ok();
    }

    juce::Result pinLocked (const juce::File& folder)
    {
        // The order matters: each folder is held before the one inside it is opened by path. Pins
        // taken before a failure stay until the last Scope ends.
        for (const auto& part : foldersDownTo (folder))
        {
            // Paths share their upper folders, and pin() may be called again for the same one, so
            // only new parts are opened.
            if (isPinned (part))
                continue;

            auto failure = juce::Result::ok();
            auto entry = HeldEntry::open (part, HeldEntry::Way::pin, failure);

            if (entry == nullptr)
                return failedAt (part, failure.getErrorMessage());

            switch (entry->kind())
            {
                case HeldEntry::Kind::folder: pins.push_back ({ part, std::move (entry) }); break;

                case HeldEntry::Kind::link:
                {
                    const auto followed = pinFollowed (part, std::move (entry));

                    if (followed.failed())
                        return followed;

                    break;
                }

                // What is not there yet is pinned once the run has made it;
                // a file in a folder's place fails the operation that needs the folder.
                case HeldEntry::Kind::missing:
                // Nothing below such a part can be a folder yet, so the walk ends here as a
                // success.
                case HeldEntry::Kind::other: return juce::Result::ok();
            }
        }

        return juce::Result::ok();
    }
}

FolderPins::Scope::Scope()
{
    const std::lock_guard<std::mutex> lock (pinsLock);
    ++openScopes;
}

FolderPins::Scope::~Scope()
{
    const std::lock_guard<std::mutex> lock (pinsLock);

    // Scopes may overlap; clearing the list destroys the entries, which ends their hold.
    if (--openScopes == 0)
        pins.clear();
}

juce::Result FolderPins::pin (const juce::File& folder)
{
    const std::lock_guard<std::mutex> lock (pinsLock);

    if (openScopes == 0 || folder == juce::File())
        return juce::Result::ok();

    return pinLocked (folder);
}

juce::Result FolderPins::checkBeforeUse (const juce::File& path)
{
    const std::lock_guard<std::mutex> lock (pinsLock);

    // Only pins on the path itself or above it count, so a change in an unrelated pinned folder
    // does not stop this use. With no pins the check passes.
    for (const auto& pin : pins)
        if ((path == pin.path || path.isAChildOf (pin.path)) && ! pin.entry->isStillAt (pin.path))
            return juce::Result::fail (changedFolderText (pin.path));

    return juce::Result::ok();
}

juce::String FolderPins::untrustedLinkText (const juce::File& link)
{
    return "The folder\n" + link.getFullPathName()
           + "\nis a link to another place, and no administrator made it. The installer runs as administrator and does not "
             "follow such a link. Remove the link or choose another folder, then install again.";
}

juce::String FolderPins::changedFolderText (const juce::File& folder)
{
    return "The folder\n" + folder.getFullPathName()
           + "\nwas moved, removed or replaced while the installer was working in it, so the installer stopped. Install again.";
}
