#pragma once

#include <juce_core/juce_core.h>

/** Holds a file open as a host that loaded it does: on Windows without
    sharing deletion, elsewhere with the flock() lock that stands in for
    such a hold there. Lets go when destroyed.
*/
class HeldFile
{
public:
    explicit HeldFile (const juce::File& file);
    ~HeldFile();

    /** Whether the file could be opened and is held. */
    bool isHolding() const;

private:
    juce::int64 handle;

    JUCE_DECLARE_NON_COPYABLE (HeldFile)
};
