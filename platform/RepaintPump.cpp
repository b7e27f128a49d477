#include "RepaintPump.h"

RepaintPump::RepaintPump()
{
    startTimerHz (framesPerSecond);
}

RepaintPump::~RepaintPump()
{
    stopTimer();
}

void RepaintPump::timerCallback()
{
    // Painting may close a window and so remove its peer; the count is read anew each time.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
