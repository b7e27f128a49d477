#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The earlier copies of the files that one run replaces or removes. Each is
    moved aside under a name of its own beside the file, never deleted, until
    the run is done: a run that fails after its first file puts every earlier
    copy back and takes its new files away, so that the user has either all
    the earlier files or all the new ones.
*/
class EarlierCopies
{
public:
    EarlierCopies() = default;

    /** Puts the earlier copies back unless the run was done. */
    ~EarlierCopies();

    /** Moves the file aside before a new one takes its place, or before it is
        removed; a file that is not there is only noted, so that a new one put
        there is taken away again. Fails with the system's reason, leaving the
        file where it was.
    */
    juce::Result moveAside (const juce::File& file);

    /** The run is done: the copies moved aside are deleted. One that cannot be
        (an image a program has loaded can be renamed, not deleted) is left
        for the next run to remove.
    */
    void discard();

    /** What one file of the run holds once restore() is done. */
    struct Restored
    {
        enum class Holds
        {
            earlierVersion,
            newVersion,
            nothing
        };

        juce::File file;
        Holds holds;
        bool stepFailed;
    };

    /** Puts every earlier copy back in place of what is there now, and takes
        away the new files where there was none, each step waiting out a hold
        as any other; the copies then are no longer this run's. What each file
        holds afterwards, latest change first.
    */
    std::vector<Restored> restore();

    /** Deals with what an earlier run that was stopped left beside the file:
        where the file is missing, its earlier copy is put back; any other
        copy is removed where it can be.
    */
    static void tidyAfterEarlierRuns (const juce::File& file);

    /** Whether the name is one this class gives the earlier copies of the file. */
    static bool isEarlierCopyOf (const juce::File& candidate, const juce::File& file);

private:
    struct Change
    {
        juce::File file;
        juce::File earlierCopy;
    };

    std::vector<Change> changes;

    JUCE_DECLARE_NON_COPYABLE (EarlierCopies)
};
