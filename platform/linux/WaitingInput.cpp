#include "../WaitingInput.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
    // JUCE's own step of its message loop: handles what is ready on its
    // descriptors, or returns false when nothing is.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void WaitingInput::dispatch()
{
    const auto deadline = juce::Time::getMillisecondCounter() + 500;

    // Xlib may already have read the events off the connection while the
    // thread was busy; then the connection shows nothing to read, and only
    // running its handler directly empties that queue.
    do
    {
        for (const auto descriptor : juce::LinuxEventLoopInternal::getRegisteredFds())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (descriptor);
    } while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < deadline);
}
