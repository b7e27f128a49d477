#pragma once

#include <juce_core/juce_core.h>

/** The version text that the build tag of every log line is made from.
    The installer leaves it empty.
*/
extern juce::String versionText;

/** Appends one time-stamped line for the message and one for each detail to
    "quibor.log" in the log folder. Never reports a failure to its caller.

    A line that cannot be written yet (no log folder known, or none on disk)
    is kept, and written before the next line that can be, or by
    writeKeptLogLines: in order, each with the time stamp of its own call.
*/
void writeLog (const juce::String& message, const juce::String& source, juce::StringArray details = {});

/** Writes the kept lines, if the log can take them now. For the moment the
    data tree, and with it the log folder, has been made.
*/
void writeKeptLogLines();

/** The build tag of a version text: major, minor and the fourth part padded to four digits. */
juce::String makeBuildTag (const juce::String& version);

/** Forgets the log file and build tag fixed by the first line written, and
    the kept lines, so that the next line starts afresh. For tests that run in
    one process.
*/
void resetLogForTesting();
