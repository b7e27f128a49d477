#pragma once

/** A pause in the middle of the installation run that keeps the window answering.

    The run stays on the message thread, so its waits (a held file, the other
    installer's turn, a busy database) would block it. Windows counts a
    window whose thread does not look at its queue for five seconds as hung:
    it greys it out as "Not Responding", offers to end the program, and
    other programs' calls to it time out. There, on the message thread, the
    pause goes on handling what the system sends, the window's painting and
    the program's own posted messages and timers; the user's input (keys,
    clicks, the close request) stays queued for the run's end, as before, so
    that nothing acts in the middle of it. X11 watches no program's queue,
    so on Linux, as on every other thread, the pause only sleeps.
*/
class AnsweringPause
{
public:
    /** Returns after about the given time. */
    static void wait (int milliseconds);
};
