// JUCE's own display connection holds the queue that is looked into.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "../QueuedEventPump.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

class QueuedEventPump::Checker : private juce::Timer
{
public:
    static constexpr int checksPerSecond = 60;

    Checker() { startTimerHz (checksPerSecond); }

    ~Checker() override { stopTimer(); }

private:
    void timerCallback() override
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

        if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
            return;

        auto* display = windowSystem->getDisplay();
        auto* x11 = juce::X11Symbols::getInstance();
        int waiting = 0;

        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            waiting = x11->xEventsQueued (display, QueuedAlready);
        }

        // The connection's own handler takes everything queued, as it does
        // when the connection becomes readable.
        if (waiting > 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x11->xConnectionNumber (display));
    }
};

QueuedEventPump::QueuedEventPump() : checker (std::make_unique<Checker>())
{
}

QueuedEventPump::~QueuedEventPump() = default;
