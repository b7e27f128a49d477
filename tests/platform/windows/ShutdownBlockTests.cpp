#include "../CountingWindow.h"
#include "platform/ShutdownBlock.h"

#include <gtest/gtest.h>

// The system keeps the reason with a window it knows: one on the desktop.
TEST (ShutdownBlock, IsSetOnAWindowOnTheDesktopOnly)
{
    CountingWindow shown;
    const ShutdownBlock onShown (shown, "Installing.");
    EXPECT_TRUE (onShown.result().wasOk()) << onShown.result().getErrorMessage();

    juce::Component notShown;
    const ShutdownBlock onNotShown (notShown, "Installing.");
    EXPECT_TRUE (onNotShown.result().failed());
}
