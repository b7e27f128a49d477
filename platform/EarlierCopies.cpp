/*
 * Renames files to copies beside them and later deletes those copies or renames them back, working
 * from one list of steps that is handed to the journal as it changes. moveAside() adds steps; a
 * run then ends in discard(), which turns them into left-overs and deletes them, or in restore(),
 * which undoes them and also runs on destruction. takeOver() brings in the steps of a stopped run,
 * whose remaining copies removeLeftOvers() deletes later. The static functions use no steps and go
 * by the names of the copies.
 */
#include "EarlierCopies.h"

#include "FileSystem.h"
#include "ReplacementFile.h"

#include <algorithm>

namespace
{
    // Stands between the file's name and the number; copies made with a different mark would no
    // longer be found.
    const juce::String earlierMark (".quibor-old-");

    juce::Array<juce::File> earlierCopiesOf (const juce::File& file)
    {
        juce::Array<juce::File> copies;

        for (const auto& entry : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*", juce::File::findFiles))
            if (EarlierCopies::isEarlierCopyOf (entry.getFile(), file))
                copies.add (entry.getFile());

        return copies;
    }

    // A step without a copy notes a file that was not there when the run came to it.
    bool hasEarlierCopy (const EarlierCopies::Step& step)
    {
        return step.earlierCopy != juce::File();
    }
}

EarlierCopies::EarlierCopies (Journal journalToKeep) : journal (std::move (journalToKeep))
{
}

EarlierCopies::~EarlierCopies()
{
    // After discard() only left-over steps can remain, and restore() passes over those, so a
    // finished run is not undone here.
    static_cast<void> (restore());
}

juce::Result EarlierCopies::moveAside (const juce::File& file, Purpose purpose)
{
    if (! FileSystem::exists (file))
    {
        // The journal is not called, since keepJournal() leaves out steps without a copy.
        steps.push_back ({ file, {}, purpose, Step::State::aside });
        return juce::Result::ok();
    }

    // The journal names the copy before it exists: a run stopped in between
    // leaves nothing that the next run could not find.
    steps.push_back ({ file, ReplacementFile::freshSiblingOf (file, earlierMark), purpose, Step::State::moving });
    auto done = keepJournal();

    if (done.wasOk())
        done = FileSystem::rename (file, steps.back().earlierCopy);

    if (done.failed())
    {
        // The file still has its own name, so restore() must not see this step. A journal that
        // already names it does no harm: takeOver() skips a copy that does not exist.
        steps.pop_back();
        return done;
    }

    steps.back().state = Step::State::aside;

    // Not kept, the step still reads as moving, which the next run treats alike.
    static_cast<void> (keepJournal());
    return done;
}

void EarlierCopies::discard()
{
    // Files that were not there before have no copy to delete, and forgetting their steps lets the
    // new files stay.
    steps.erase (std::remove_if (steps.begin(), steps.end(), [] (const Step& step) { return ! hasEarlierCopy (step); }), steps.end());

    for (auto& step : steps)
        step.state = Step::State::leftOver;

    // Kept before the first copy goes: a run stopped among the deletions must
    // not have the next run put back the copies that are left.
    static_cast<void> (keepJournal());
    deleteLeftOvers();
}

std::vector<EarlierCopies::Restored> EarlierCopies::restore()
{
    using Holds = Restored::Holds;
    std::vector<Restored> restored;
    std::vector<Step> unfinished;

    // The latest change first: a file changed twice ends as it was at the start.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    {
        if (step->state == Step::State::leftOver)
        {
            // Inserting at the front while walking backwards keeps the steps in their original
            // order.
            unfinished.insert (unfinished.begin(), *step);
        }
        else if (hasEarlierCopy (*step))
        {
            // If v1 went to copy 1 and v2 to copy 2, v2 comes back first and v1 then replaces it;
            // the other order would end with v2.
            const auto putBack = FileSystem::moveInPlaceOf (step->earlierCopy, step->file).wasOk();
            restored.push_back ({ step->file, putBack ? Holds::earlierVersion : Holds::newVersion, ! putBack });

            if (! putBack)
                unfinished.insert (unfinished.begin(), *step);
        }
        else if (FileSystem::isFile (step->file))
        {
            // There was no earlier version, so undoing means removing the new file. One the run
            // never got to make is not reported at all.
            const auto takenAway = FileSystem::removeFile (step->file).wasOk();
            restored.push_back ({ step->file, takenAway ? Holds::nothing : Holds::newVersion, ! takenAway });
        }
    }

    const auto changed = ! restored.empty();
    // Copies that would not go back stay listed, so a second call tries them again.
    steps = std::move (unfinished);

    if (changed)
        static_cast<void> (keepJournal());

    return restored;
}

std::optional<EarlierCopies::NotPutBack> EarlierCopies::takeOver (const std::vector<Step>& stoppedRun)
{
    for (auto step = stoppedRun.rbegin(); step != stoppedRun.rend(); ++step)
    {
        // A step still marked moving counts too, because the rename may have happened before the
        // stop; whether the copy exists then settles it.
        const auto goesBack = step->state != Step::State::leftOver && step->purpose == Purpose::replace;

        if (! goesBack || ! FileSystem::exists (step->earlierCopy))
            continue;

        const auto putBack = FileSystem::moveInPlaceOf (step->earlierCopy, step->file);

        // Copies already put back no longer exist under their copy names, so a later attempt with
        // the same journal skips them and goes on from here.
        if (putBack.failed())
            return NotPutBack { step->file, putBack.getErrorMessage() };
    }

    for (const auto& step : stoppedRun)
        if (FileSystem::exists (step.earlierCopy))
            steps.push_back ({ step.file, step.earlierCopy, step.purpose, Step::State::leftOver });

    // Kept even when no copy remains, so that the stopped run's steps do not stay in the journal.
    static_cast<void> (keepJournal());
    return std::nullopt;
}

void EarlierCopies::putBackWhereMissing (const juce::File& file)
{
    const auto copies = earlierCopiesOf (file);

    // Stopped between moving the file aside and putting the new one in its place.
    if (! copies.isEmpty() && ! FileSystem::exists (file))
        FileSystem::rename (copies.getFirst(), file);
}

// Must come before this run moves any of these files aside: the search goes by name alone and
// would delete this run's own copies as well.
void EarlierCopies::removeLeftOvers (const juce::Array<juce::File>& files)
{
    deleteLeftOvers();

    // A copy beside a missing file may be the only earlier version left.
    for (const auto& file : files)
        if (FileSystem::exists (file))
            for (const auto& copy : earlierCopiesOf (file))
                FileSystem::deleteFile (copy);
}

bool EarlierCopies::hasEarlierCopies (const juce::File& file)
{
    return ! earlierCopiesOf (file).isEmpty();
}

bool EarlierCopies::isEarlierCopyOf (const juce::File& candidate, const juce::File& file)
{
    return candidate.getParentDirectory() == file.getParentDirectory()
           && candidate.getFileName().startsWith (file.getFileName() + earlierMark);
}

bool EarlierCopies::isEarlierCopyName (const juce::String& name, const juce::File& file)
{
    const auto prefix = file.getFileName() + earlierMark;
    // A name shorter than the prefix gives an empty number here and is turned down below. Sixteen
    // digits of four bits each make the 64 bits; for a.txt, "a.txt.quibor-old-1f" passes, while
    // "1F" or a 17th digit does not.
    const auto number = name.substring (prefix.length());

    return name.startsWith (prefix) && number.isNotEmpty() && number.length() <= 16 && number.containsOnly ("0123456789abcdef");
}

juce::Result EarlierCopies::keepJournal() const
{
    // Without a journal every step counts as kept, so moveAside() goes on to the rename.
    if (! journal)
        return juce::Result::ok();

    std::vector<Step> kept;
    std::copy_if (steps.begin(), steps.end(), std::back_inserter (kept), hasEarlierCopy);
    return journal (kept);
}

void EarlierCopies::deleteLeftOvers()
{
    const auto before = steps.size();
    // The state is tested first, so a copy that may still have to go back is not deleted. A copy
    // that is already missing counts as gone.
    const auto gone = [] (const Step& step) {
        return step.state == Step::State::leftOver
               && (! FileSystem::exists (step.earlierCopy) || FileSystem::deleteFile (step.earlierCopy));
    };

    steps.erase (std::remove_if (steps.begin(), steps.end(), gone), steps.end());

    if (steps.size() != before)
        static_cast<void> (keepJournal());
}
