#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <memory>

/** A helper process that holds a file as another program does, from the
    moment it is told to start; ended with the test at the latest. */
class HolderProcess
{
public:
    /** Holds the file in the way HeldFile names; once started, lets go after
        the given time. The helper's files go into the scratch folder. */
    HolderProcess (const juce::File& file, const char* way, const juce::File& scratch, int milliseconds);
    ~HolderProcess();

    /** The time it holds the file counts from now. */
    void start() const;

    /** Whether it let go and ended well. */
    bool endsWell() const;

    /** When it let go, as the file system stamps a file written then. */
    std::filesystem::file_time_type releasedAt() const;

private:
    juce::File readyFile;
    juce::File goFile;
    juce::File releasedFile;
    std::unique_ptr<juce::ChildProcess> process;

    JUCE_DECLARE_NON_COPYABLE (HolderProcess)
};
