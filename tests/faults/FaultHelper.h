#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The exit code of a helper that was ended at its failpoint. */
constexpr int failpointExitCode = 86;

/** The exit code of a helper whose application agreed to quit at the failpoint. */
constexpr int quitHonouredExitCode = 87;

/** The exit code of a helper whose installations could not record the install paths. */
constexpr int notRecordedExitCode = 88;

/** The exit code of a helper that was never told to start its installations. */
constexpr int notStartedExitCode = 89;

/** Starts the helper program with the arguments (see FaultHelper.cpp); the
    flags say which of its outputs the test reads (juce::ChildProcess's). */
std::unique_ptr<juce::ChildProcess> startHelper (const juce::StringArray& arguments, int streamFlags = 0);

/** Runs the helper program to its end; its exit code, or -1 when it did not end in time. */
int runHelper (const juce::StringArray& arguments);

/** Runs the helper program to its end and gives what it printed on its standard
    output; its exit code, or -1 when it did not end in time. */
int runHelper (const juce::StringArray& arguments, juce::String& output);

/** Both sides of the start line, the test and its helpers, look every
    millisecond whether the other is there, for at most a minute; whether it came.
*/
inline bool waitAtTheStartLine (const std::function<bool()>& otherIsThere)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;

    while (! otherIsThere())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}
