#include "CountingWindow.h"
#include "platform/AnsweringPause.h"
#include "support/QueuedInput.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** The counting window, which also counts the close requests that reach it. */
    class ClosableWindow : public CountingWindow
    {
    public:
        void userTriedToCloseWindow() override { ++closeRequests; }

        int closeRequests = 0;
    };

    double pausedMilliseconds (int milliseconds)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        AnsweringPause::wait (milliseconds);
        return juce::Time::getMillisecondCounterHiRes() - start;
    }
}

TEST (AnsweringPause, LastsAboutItsTimeOnAndOffTheMessageThread)
{
    const ClosableWindow window;
    const auto onMessageThread = pausedMilliseconds (200);
    double offMessageThread = 0;
    std::thread ([&] { offMessageThread = pausedMilliseconds (200); }).join();

    // A busy machine only makes the pause longer; it never ends early.
    for (const auto paused : { onMessageThread, offMessageThread })
    {
        EXPECT_GE (paused, 195.0);
        EXPECT_LT (paused, 2000.0);
    }
}

// Clicks and the close request that come during the run must wait for its
// end, as they did while the thread slept: the Install handler is still
// running, and in its database stage nothing refuses them.
TEST (AnsweringPause, LeavesTheUsersInputQueued)
{
    ClosableWindow window;
    ASSERT_TRUE (CountingWindow::runLoopUntil ([&] { return window.paints > 0; }));
    auto& peer = *window.getPeer();

    QueuedInput::click (peer, window);
    QueuedInput::close (peer);
    AnsweringPause::wait (300);

    EXPECT_EQ (window.presses, 0);
    EXPECT_EQ (window.closeRequests, 0);

    // It was queued, not lost: the message loop hands it over afterwards.
    EXPECT_TRUE (CountingWindow::runLoopUntil ([&] { return window.presses > 0 && window.closeRequests > 0; }));
}
