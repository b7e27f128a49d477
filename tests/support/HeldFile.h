#pragma once

#include <juce_core/juce_core.h>

/** Holds a file as another program does, and lets go when destroyed. */
class HeldFile
{
public:
    enum class Way
    {
        /** Open without sharing deletion, as a program that reads the file
            keeps it; elsewhere with the flock() lock that stands in for such
            a hold there. */
        openWithoutDeletion,

        /** Loaded as a program's image, as a host loads a plug-in: on Windows
            the file can then be renamed, but neither replaced nor deleted.
            Elsewhere the flock() stand-in. */
        loadedAsImage,

        /** Open with every kind of sharing, deletion included, as a scanner,
            an indexer or a sync client keeps it: the file can be renamed and
            deleted, but nothing can be moved over it while it is open. */
        openSharingEverything
    };

    explicit HeldFile (const juce::File& file, Way way = Way::openWithoutDeletion);
    ~HeldFile();

    /** Whether the file could be opened or loaded, and is held. */
    bool isHolding() const;

    /** The way named as the helper program's command line gives it. */
    static Way wayNamed (const juce::String& name);

private:
    juce::int64 handle;
    Way way;

    JUCE_DECLARE_NON_COPYABLE (HeldFile)
};
