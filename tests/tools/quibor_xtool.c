/* Small X11 helper for the real-window tests.

   intern NAME...   interns atoms so that a bare X server knows them: JUCE only
                    uses window-manager atoms that exist when it starts.
   close WINDOW     sends WM_DELETE_WINDOW, as a window manager's close button.
*/
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int internAtoms (Display* display, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        XInternAtom (display, names[i], False);

    XSync (display, False);
    return 0;
}

static int sendClose (Display* display, const char* windowText)
{
    XEvent event;
    memset (&event, 0, sizeof (event));

    const Window window = (Window) strtoul (windowText, NULL, 0);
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

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf (stderr, "usage: %s intern NAME... | close WINDOW\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);

    if (display == NULL)
    {
        fprintf (stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }

    int result = 2;

    if (strcmp (argv[1], "intern") == 0)
        result = internAtoms (display, argc - 2, argv + 2);
    else if (strcmp (argv[1], "close") == 0)
        result = sendClose (display, argv[2]);

    XCloseDisplay (display);
    return result;
}
