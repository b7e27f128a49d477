#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Components, images and the message loop need JUCE's message manager.
    // Only juce_events is included here, so that a program whose own code
    // draws nothing links none of JUCE's graphics or GUI code.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
