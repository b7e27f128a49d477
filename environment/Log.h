#pragma once

#include <juce_core/juce_core.h>

/** The version text that the build tag of every log line is made from.
    The installer leaves it empty.
*/
extern juce::String versionText;

/** Appends one time-stamped line for the message and one for each detail to
    "quibor.log" in the log folder. Never reports a failure to its caller.
*/
void writeLog (const juce::String& message, const juce::String& source, juce::StringArray details = {});

/** The build tag of a version text: major, minor and the fourth part padded to four digits. */
juce::String makeBuildTag (const juce::String& version);

/** Forgets the log file and build tag fixed by the first line written, so
    that the next line fixes them again. For tests that run in one process.
*/
void resetLogForTesting();
