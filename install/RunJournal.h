#pragma once

#include "platform/EarlierCopies.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The journal of the product files' earlier copies, kept on disk from one
    run to the next, so that a run that was stopped is finished by the next.

    It lies in the per-user data folder, which the person at the desk may
    change: what it says is taken as that person's input. It names only the
    product's own files, by their fixed names, and their earlier copies
    beside them; the folders are always the run's own. Anything else makes
    the whole journal refused.
*/
class RunJournal
{
public:
    /** The journal's file, and the product files it may name. */
    RunJournal (const juce::File& journalFile, const juce::Array<juce::File>& productFiles);

    /** Where the installer keeps its journal. */
    static juce::File defaultFile();

    /** The steps the journal holds; nothing when there is no journal, or
        when it was refused, which is logged.
    */
    std::optional<std::vector<EarlierCopies::Step>> read() const;

    /** Replaces the journal as a whole with the steps, or removes it when
        there are none; a failure is logged and returned.
    */
    juce::Result write (const std::vector<EarlierCopies::Step>& steps) const;

    static const char* const header;

private:
    juce::Result parse (const juce::String& text, std::vector<EarlierCopies::Step>& steps) const;
    juce::Result parseLine (const juce::String& line, std::vector<EarlierCopies::Step>& steps) const;
    juce::Result store (const std::vector<EarlierCopies::Step>& steps) const;

    juce::File journalFile;
    juce::Array<juce::File> productFiles;
};
