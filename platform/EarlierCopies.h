#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

/** The earlier copies of the files that one run replaces or removes. Each is
    moved aside under a name of its own beside the file, never deleted, until
    the run is done: a run that fails after its first file puts every earlier
    copy back and takes its new files away, so that the user has either all
    the earlier files or all the new ones.

    A run can also be stopped where nothing puts anything back (the process
    killed, the power gone), or a copy can refuse to go back. What is still
    to be done is therefore kept in a journal, handed every step before the
    step is taken, from which the next run takes over.
*/
class EarlierCopies
{
public:
    /** Why a file is moved aside: to be replaced, or to be gone for good. */
    enum class Purpose
    {
        replace,
        remove
    };

    /** One file's earlier copy, as the journal keeps it. */
    struct Step
    {
        enum class State
        {
            // About to be moved aside: the copy may already be there.
            moving,
            // Moved aside: it goes back unless the run is done.
            aside,
            // The run that made it was done, or it was removed on purpose:
            // it is only ever deleted.
            leftOver
        };

        juce::File file;
        juce::File earlierCopy;
        Purpose purpose;
        State state;

        bool operator== (const Step& other) const
        {
            return file == other.file && earlierCopy == other.earlierCopy && purpose == other.purpose && state == other.state;
        }
    };

    /** Keeps the steps still to be finished; an empty list means none is.
        A failure before a copy is moved aside keeps the file where it is. */
    using Journal = std::function<juce::Result (const std::vector<Step>&)>;

    explicit EarlierCopies (Journal journal = {});

    /** Puts the earlier copies back unless the run was done. */
    ~EarlierCopies();

    /** Moves the file aside before a new one takes its place, or before it is
        removed; a file that is not there is only noted, so that a new one put
        there is taken away again. Fails with the system's reason, or the
        journal's, leaving the file where it was.
    */
    juce::Result moveAside (const juce::File& file, Purpose purpose = Purpose::replace);

    /** The run is done: the copies moved aside are deleted. One that cannot be
        (an image a program has loaded can be renamed, not deleted) stays in
        the journal for the next run to remove.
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
        as any other. A copy that would not go back stays in the journal, for
        the next run to put back. What each file holds afterwards, latest
        change first.
    */
    std::vector<Restored> restore();

    /** Takes over from a run that was stopped, as its journal tells: each
        copy it had moved aside and not yet done with is put back, latest
        first, unless its file was to be removed; the copies that remain are
        this run's to delete once its own checks have passed. Fails, naming
        the file, when a copy cannot be put back; then nothing more is done,
        and the journal stays as it was.
    */
    struct NotPutBack
    {
        juce::File file;
        juce::String reason;
    };

    std::optional<NotPutBack> takeOver (const std::vector<Step>& stoppedRun);

    /** Without a journal to go by: where the file is missing, an earlier
        copy of it is put back.
    */
    static void putBackWhereMissing (const juce::File& file);

    /** Deletes the copies taken over from an earlier run, and every other
        earlier copy of the files that are in place; a copy whose file is
        missing is kept. Only once the run's own checks have passed.
    */
    void removeLeftOvers (const juce::Array<juce::File>& files);

    /** Whether an earlier copy of the file is beside it. */
    static bool hasEarlierCopies (const juce::File& file);

    /** Whether the name is one this class gives the earlier copies of the file. */
    static bool isEarlierCopyOf (const juce::File& candidate, const juce::File& file);

    /** Whether the name is exactly one this class gives an earlier copy of
        the file beside it: the file's name, the mark and a hexadecimal number
        of at most 64 bits; never a path. */
    static bool isEarlierCopyName (const juce::String& name, const juce::File& file);

private:
    juce::Result keepJournal() const;
    void deleteLeftOvers();

    Journal journal;
    std::vector<Step> steps;

    JUCE_DECLARE_NON_COPYABLE (EarlierCopies)
};
