#pragma once

#include <juce_core/juce_core.h>

/** The new version of a file, written completely under a temporary name
    beside it and only then moved over it in one step. Until that step the
    file the user has stays as it was; a failure leaves it whole and takes
    the temporary file away.
*/
class ReplacementFile
{
public:
    /** Also removes what an earlier run, killed part-way, left beside the target. */
    explicit ReplacementFile (const juce::File& target);

    /** Removes the temporary file unless it was put in place. */
    ~ReplacementFile();

    /** Writes all of the content into a fresh temporary file and flushes it
        to the disk. Fails with "Failed to open" or "Failed to write", each
        followed by the system's reason on a further line when it gives one
        (a full disk, a folder that may not be written).
    */
    juce::Result write (juce::InputStream& content);

    /** Moves the written file over the target; the system's message on failure. */
    juce::Result putInPlace();

    /** Whether the name is one this class gives its temporary files for the target. */
    static bool isTemporaryFileOf (const juce::File& candidate, const juce::File& target);

    /** A name beside the file that nothing has: the file's own name, the
        mark, and a random number. */
    static juce::File freshSiblingOf (const juce::File& file, const juce::String& mark);

    /** The length of the longest path that replacing the target writes:
        the names beside it are longer than its own. */
    static int longestPathFor (const juce::File& target);

private:
    void removeLeftovers() const;

    juce::File target;
    juce::File temporary;

    JUCE_DECLARE_NON_COPYABLE (ReplacementFile)
};
