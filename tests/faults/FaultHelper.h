#pragma once

#include <juce_core/juce_core.h>

/** The exit code of a helper that was ended at its failpoint. */
constexpr int failpointExitCode = 86;

/** The exit code of a helper whose application agreed to quit at the failpoint. */
constexpr int quitHonouredExitCode = 87;

/** The exit code of a helper whose installations could not record the install paths. */
constexpr int notRecordedExitCode = 88;

/** The exit code of a helper that was never told to start its installations. */
constexpr int notStartedExitCode = 89;

/** Starts the helper program with the arguments (see FaultHelper.cpp). */
std::unique_ptr<juce::ChildProcess> startHelper (const juce::StringArray& arguments);

/** Runs the helper program to its end; its exit code, or -1 when it did not end in time. */
int runHelper (const juce::StringArray& arguments);
