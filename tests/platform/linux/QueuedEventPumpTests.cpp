#include "platform/QueuedEventPump.h"
#include "support/QueuedInput.h"
#include "support/linux/XlibQueue.h"

#include <gtest/gtest.h>

namespace
{
    class PressCountingWindow : public juce::Component
    {
    public:
        PressCountingWindow()
        {
            setSize (200, 100);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkgrey);
            ++paints;
        }

        void mouseDown (const juce::MouseEvent&) override
        {
            ++presses;
        }

        int paints = 0;
        int presses = 0;
    };

    bool runLoopUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 5000 && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }
}

// While Xlib waits for a reply it reads the events that came before it into
// its own queue. A click read that way left nothing on the connection to
// wake the message loop, and stayed unhandled for as long as the pointer
// rested.
TEST (QueuedEventPump, AClickReadWhileWaitingForAReplyIsHandled)
{
    const QueuedEventPump pump;
    PressCountingWindow window;
    ASSERT_TRUE (runLoopUntil ([&] { return window.paints > 0; })) << "the window was never drawn";

    QueuedInput::click (*window.getPeer(), window);
    ASSERT_GT (XlibQueue::readAhead(), 0) << "the click did not wait in Xlib's queue";

    EXPECT_TRUE (runLoopUntil ([&] { return window.presses > 0; })) << "the click was never handled";
}
