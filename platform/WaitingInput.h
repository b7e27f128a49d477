#pragma once

/** Input that the system queued while the message thread was busy: clicks,
    keys, the window manager's close request.
*/
class WaitingInput
{
public:
    /** Hands everything that waits now to its handlers, and what that posts
        in turn, before returning; gives up after half a second of it. */
    static void dispatch();
};
