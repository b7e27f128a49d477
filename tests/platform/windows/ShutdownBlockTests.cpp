#include "../CountingWindow.h"
#include "platform/ShutdownBlock.h"
#include "support/Wine.h"

#include <gtest/gtest.h>

// The system keeps the reason with a window it knows: one on the desktop.
TEST (ShutdownBlock, IsSetOnAWindowOnTheDesktop)
{
    if (runsUnderWine())
        GTEST_SKIP() << "Wine does not implement the shutdown block";

    CountingWindow shown;
    const ShutdownBlock block (shown, "Installing.");
    EXPECT_TRUE (block.result().wasOk()) << block.result().getErrorMessage();
}

TEST (ShutdownBlock, IsNotSetWithoutAWindowOnTheDesktop)
{
    juce::Component notShown;
    const ShutdownBlock block (notShown, "Installing.");
    EXPECT_TRUE (block.result().failed());
}
