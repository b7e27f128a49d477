#include "../AnsweringPause.h"

#include <juce_core/juce_core.h>

void AnsweringPause::wait (int milliseconds)
{
    juce::Thread::sleep (milliseconds);
}
