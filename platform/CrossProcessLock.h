#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** A named lock that one holder on the machine has at a time, across
    processes and threads alike; the system takes it back when its process
    ends, however it ends.

    On Windows it is a named kernel object visible to every session. Other
    builds simulate the machine under the root of the known folders, so the
    lock belongs to that root: installers on different roots do not meet.
    Not to be taken again by a thread that holds it.
*/
class CrossProcessLock
{
public:
    /** Waits at most the given time for the lock; isHeld tells whether it came. */
    CrossProcessLock (const juce::String& name, int timeoutMilliseconds);

    /** Releases the lock when it is held. */
    ~CrossProcessLock();

    bool isHeld() const noexcept { return holder != nullptr; }

private:
    struct Holder;
    std::unique_ptr<Holder> holder;

    JUCE_DECLARE_NON_COPYABLE (CrossProcessLock)
};
