#pragma once

/** The queue in which Xlib keeps the events it has read off JUCE's display
    connection but nobody has handled yet.
*/
struct XlibQueue
{
    /** Waits for a reply from the X server on JUCE's connection, as JUCE does
        whenever it asks for the pointer's place: everything the server sent
        before it lands in Xlib's queue. Returns how many events wait there.
    */
    static int readAhead();
};
