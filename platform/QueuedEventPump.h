#pragma once

#include <memory>

/** Hands the window system's input that waits unseen to JUCE's handlers.

    JUCE's X11 peer handles events only when the display connection becomes
    readable. Every reply Xlib waits for (JUCE asks for the pointer's place
    many times a second) also reads the events that arrived before it into
    Xlib's own queue; those then wait, with nothing left to read, until some
    later event wakes the loop. A click could so stay unhandled for as long
    as the pointer rests. The pump looks into that queue at display rate.
    Where the system's own loop reads its queue, it does nothing.
*/
class QueuedEventPump
{
public:
    QueuedEventPump();
    ~QueuedEventPump();

private:
    class Checker;
    std::unique_ptr<Checker> checker;

    QueuedEventPump (const QueuedEventPump&) = delete;
    QueuedEventPump& operator= (const QueuedEventPump&) = delete;
};
