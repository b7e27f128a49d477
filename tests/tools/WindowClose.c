#include "WindowClose.h"

#include <string.h>

int sendWindowClose (Display* display, Window window)
{
    XEvent event;
    memset (&event, 0, sizeof (event));

    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    if (XSendEvent (display, window, False, NoEventMask, &event) == 0)
        return 1;

    XSync (display, False);
    return 0;
}
