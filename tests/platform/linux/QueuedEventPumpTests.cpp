#include "../CountingWindow.h"
#include "platform/QueuedEventPump.h"
#include "support/QueuedInput.h"
#include "support/linux/XlibQueue.h"

#include <gtest/gtest.h>

// While Xlib waits for a reply it reads the events that came before it into
// its own queue. A click read that way left nothing on the connection to
// wake the message loop, and stayed unhandled for as long as the pointer
// rested.
TEST (QueuedEventPump, AClickReadWhileWaitingForAReplyIsHandled)
{
    const QueuedEventPump pump;
    CountingWindow window;
    ASSERT_TRUE (CountingWindow::runLoopUntil ([&] { return window.paints > 0; })) << "the window was never drawn";

    QueuedInput::click (*window.getPeer(), window);
    ASSERT_GT (XlibQueue::readAhead(), 0) << "the click did not wait in Xlib's queue";

    EXPECT_TRUE (CountingWindow::runLoopUntil ([&] { return window.presses > 0; })) << "the click was never handled";
}
