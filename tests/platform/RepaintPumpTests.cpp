#include "CountingWindow.h"
#include "platform/NativeWindow.h"
#include "platform/RepaintPump.h"

#include <gtest/gtest.h>

#include <optional>

// Where JUCE waits for a display refresh that the system never reports, a
// window kept its first frame: every later change stayed invisible.
TEST (RepaintPump, AWindowIsDrawnAgainAfterEveryChange)
{
    std::optional<RepaintPump> pump;

    if (NativeWindow::needsRepaintPump())
        pump.emplace();

    CountingWindow window;
    ASSERT_TRUE (CountingWindow::runLoopUntil ([&] { return window.paints > 0; })) << "the first frame was never drawn";

    for (int change = 0; change < 3; ++change)
    {
        const auto paintsBefore = window.paints;
        window.repaint();
        ASSERT_TRUE (CountingWindow::runLoopUntil ([&] { return window.paints > paintsBefore; }))
            << "change " << change << " was never drawn";
    }
}
