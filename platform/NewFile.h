#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** A file that this process makes and alone writes: made only where no
    entry of its name is, a link or a dangling link included, and written
    through the handle that made it. A name that another account took first
    is never written through.
*/
class NewFile
{
public:
    /** Makes the file; status() tells whether it was made, or the system's reason. */
    explicit NewFile (const juce::File& file);
    ~NewFile();

    juce::Result status() const;

    /** Writes all of the bytes, or fails with the system's reason (a full disk). */
    juce::Result write (const void* data, size_t size);

    /** Makes what was written reach the disk. */
    juce::Result flush();

    /** A number from the system's source of randomness, which nobody can
        foresee from the names made before. */
    static juce::uint64 unpredictableNumber();

private:
    struct Handle;
    std::unique_ptr<Handle> handle;
    juce::Result made;

    JUCE_DECLARE_NON_COPYABLE (NewFile)
};
