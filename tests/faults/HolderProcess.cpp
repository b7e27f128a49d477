/*
 * Steers a second process that holds a file, using marker files in the scratch folder: the
 * constructor waits for the ready file, start() creates the go file, and releasedAt() reads the
 * stamp of the released file.
 */
#include "HolderProcess.h"

#include "FaultHelper.h"
#include "support/WriteTime.h"

#include <gtest/gtest.h>

HolderProcess::HolderProcess (const juce::File& file, const char* way, const juce::File& scratch, int milliseconds)
    : readyFile (scratch.getChildFile ("holding")), goFile (scratch.getChildFile ("go")), releasedFile (scratch.getChildFile ("released")),
      process (startHelper ({ "hold", file.getFullPathName(), way, readyFile.getFullPathName(), goFile.getFullPathName(),
                              juce::String (milliseconds), releasedFile.getFullPathName() }))
{
    EXPECT_TRUE (waitAtTheStartLine ([this] { return readyFile.exists(); })) << "the helper never held the file";
}

HolderProcess::~HolderProcess()
{
    process->kill();
}

void HolderProcess::start() const
{
    EXPECT_TRUE (goFile.create().wasOk());
}

bool HolderProcess::endsWell() const
{
    // A helper still running after 60 seconds counts as failed; the exit code is read only once it
    // has finished.
    return process->waitForProcessToFinish (60000) && process->getExitCode() == 0;
}

std::filesystem::file_time_type HolderProcess::releasedAt() const
{
    return lastWriteTime (releasedFile);
}
