/* Small X11 helper for the real-window tests. Every wait polls the server
   with a time limit and fails with a message once it is over: the tests
   decide by what the screen shows, never by how long they slept.

   intern NAME...        interns atoms so that a bare X server knows them: JUCE
                         only uses window-manager atoms that exist when it starts.
   close WINDOW          sends WM_DELETE_WINDOW, as a window manager's close button.
   find SECONDS TITLE [PID [EXCEPT]]
                         waits for a viewable top-level window with that title,
                         of the process PID (0: any) and other than EXCEPT, and
                         prints its id.
   count TITLE PID       prints how many such windows of the process are shown.
   shows SECONDS WINDOW CHECK...
                         waits until the screen shows every CHECK inside the
                         window: RRGGBB@X,Y,W,H holds when a pixel of that colour
                         is in the rectangle (window coordinates), !RRGGBB@... when
                         none is. Fails at once, with status 3, when the window is
                         not or no longer shown, with status 2 when a rectangle
                         reaches outside the window.
   gone SECONDS WINDOW   waits until the window is unmapped or destroyed.
   keysyms NAME...       puts each keysym that no key has on a spare key.
   clipboard SECONDS TEXT
                         waits until the clipboard holds text that starts with
                         TEXT, and prints it: what a program copied, as a user
                         would read it.
*/
#include "WindowClose.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define POLL_MILLISECONDS 50

/* Windows come and go while a test looks at them (Wine makes and drops
   helper windows as it starts); a request about one that is gone fails, and
   the next poll looks again. */
static int ignoreErrors (Display* display, XErrorEvent* error)
{
    (void) display;
    (void) error;
    return 0;
}

static double now (void)
{
    struct timespec time;
    clock_gettime (CLOCK_MONOTONIC, &time);
    return (double) time.tv_sec + (double) time.tv_nsec / 1e9;
}

static void waitAMoment (void)
{
    const struct timespec interval = { 0, POLL_MILLISECONDS * 1000000L };
    nanosleep (&interval, NULL);
}

static Window parseWindow (const char* text)
{
    return (Window) strtoul (text, NULL, 0);
}

static int internAtoms (Display* display, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        XInternAtom (display, names[i], False);

    XSync (display, False);
    return 0;
}

static int isViewable (Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

static int hasTitle (Display* display, Window window, const char* title)
{
    XTextProperty property;
    int matches = 0;

    if (XGetTextProperty (display, window, &property, XInternAtom (display, "_NET_WM_NAME", False)) == 0
        && XGetWMName (display, window, &property) == 0)
        return 0;

    matches = property.value != NULL && strcmp ((const char*) property.value, title) == 0;
    XFree (property.value);
    return matches;
}

static unsigned long processOf (Display* display, Window window)
{
    Atom type;
    int format;
    unsigned long count, remaining, pid = 0;
    unsigned char* data = NULL;

    if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                            &remaining, &data)
            == Success
        && data != NULL && count == 1 && format == 32)
        pid = *(unsigned long*) data;

    if (data != NULL)
        XFree (data);

    return pid;
}

/* The top-level windows that match, the first of them in *first. */
static int matchingWindows (Display* display, const char* title, unsigned long pid, Window except, Window* first)
{
    Window root, parent;
    Window* children = NULL;
    unsigned int count = 0;
    int matches = 0;

    *first = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return 0;

    for (unsigned int i = 0; i < count; ++i)
    {
        const Window window = children[i];

        if (window != except && isViewable (display, window) && hasTitle (display, window, title)
            && (pid == 0 || processOf (display, window) == pid))
        {
            if (matches++ == 0)
                *first = window;
        }
    }

    if (children != NULL)
        XFree (children);

    return matches;
}

static int findWindow (Display* display, double seconds, const char* title, unsigned long pid, Window except)
{
    const double end = now() + seconds;

    for (;;)
    {
        Window window;

        if (matchingWindows (display, title, pid, except, &window) > 0)
        {
            printf ("%lu\n", (unsigned long) window);
            return 0;
        }

        if (now() > end)
        {
            fprintf (stderr, "no window titled \"%s\" within %.0f s\n", title, seconds);
            return 1;
        }

        waitAMoment();
    }
}

static int countWindows (Display* display, const char* title, unsigned long pid)
{
    Window first;
    printf ("%d\n", matchingWindows (display, title, pid, 0, &first));
    return 0;
}

typedef struct
{
    const char* text;
    int wanted;
    unsigned long colour;
    int x, y, width, height;
} Check;

static int parseCheck (const char* text, Check* check)
{
    check->text = text;
    check->wanted = text[0] != '!';

    return sscanf (text + (check->wanted ? 0 : 1), "%lx@%d,%d,%d,%d", &check->colour, &check->x, &check->y, &check->width, &check->height)
               == 5
           && check->width > 0 && check->height > 0;
}

/* A rectangle that reaches past the window reads what lies beside it: a
   window that shows nothing of its own could then pass on its neighbour's
   colours. */
static int liesInside (Display* display, Window window, const Check* check)
{
    XWindowAttributes attributes;

    return XGetWindowAttributes (display, window, &attributes) != 0 && check->x >= 0 && check->y >= 0
           && check->x + check->width <= attributes.width && check->y + check->height <= attributes.height;
}

static unsigned long rgbOf (XImage* image, int x, int y)
{
    const unsigned long pixel = XGetPixel (image, x, y);
    const unsigned long red = (pixel & image->red_mask) * 255 / image->red_mask;
    const unsigned long green = (pixel & image->green_mask) * 255 / image->green_mask;
    const unsigned long blue = (pixel & image->blue_mask) * 255 / image->blue_mask;
    return (red << 16) | (green << 8) | blue;
}

/* The screen, not the window, is read: what lies on top of the window (a
   question, say) hides it, as it does for a person. */
static XImage* grab (Display* display, Window window, const Check* check)
{
    const Window root = DefaultRootWindow (display);
    Window child;
    int left, top;

    if (! isViewable (display, window) || XTranslateCoordinates (display, window, root, check->x, check->y, &left, &top, &child) == 0)
        return NULL;

    return XGetImage (display, root, left, top, (unsigned int) check->width, (unsigned int) check->height, AllPlanes, ZPixmap);
}

static int holds (Display* display, Window window, const Check* check)
{
    XImage* image = grab (display, window, check);
    int found = 0;

    if (image == NULL)
        return 0;

    for (int y = 0; y < check->height && ! found; ++y)
        for (int x = 0; x < check->width && ! found; ++x)
            found = rgbOf (image, x, y) == check->colour;

    XDestroyImage (image);
    return found == check->wanted;
}

/* What the rectangle showed instead, for the failure message. */
static void describe (Display* display, Window window, const Check* check)
{
    enum
    {
        shownLimit = 8
    };
    unsigned long shown[shownLimit];
    int count = 0;
    XImage* image = grab (display, window, check);

    if (image == NULL)
    {
        fprintf (stderr, "  the window is not on the screen\n");
        return;
    }

    for (int y = 0; y < check->height; ++y)
    {
        for (int x = 0; x < check->width && count < shownLimit; ++x)
        {
            const unsigned long colour = rgbOf (image, x, y);
            int known = 0;

            for (int i = 0; i < count && ! known; ++i)
                known = shown[i] == colour;

            if (! known)
                shown[count++] = colour;
        }
    }

    fprintf (stderr, "  it showed");

    for (int i = 0; i < count; ++i)
        fprintf (stderr, " %06lX", shown[i]);

    fprintf (stderr, count == shownLimit ? " ...\n" : "\n");
    XDestroyImage (image);
}

static int waitForShows (Display* display, double seconds, Window window, int count, char** texts)
{
    Check checks[32];

    if (count < 1 || count > 32)
        return 2;

    for (int i = 0; i < count; ++i)
    {
        if (! parseCheck (texts[i], &checks[i]))
        {
            fprintf (stderr, "not a check: %s\n", texts[i]);
            return 2;
        }
    }

    const double end = now() + seconds;

    for (;;)
    {
        int failing = -1;

        /* A window that is gone shows nothing any more: no use waiting. */
        if (! isViewable (display, window))
        {
            fprintf (stderr, "window %lu is not shown\n", (unsigned long) window);
            return 3;
        }

        for (int i = 0; i < count; ++i)
        {
            if (! liesInside (display, window, &checks[i]))
            {
                fprintf (stderr, "%s reaches outside window %lu\n", checks[i].text, (unsigned long) window);
                return 2;
            }
        }

        for (int i = 0; i < count && failing < 0; ++i)
            if (! holds (display, window, &checks[i]))
                failing = i;

        if (failing < 0)
            return 0;

        if (now() > end)
        {
            fprintf (stderr, "within %.0f s the window did not show %s\n", seconds, checks[failing].text);
            describe (display, window, &checks[failing]);
            return 1;
        }

        waitAMoment();
    }
}

static int waitUntilGone (Display* display, double seconds, Window window)
{
    const double end = now() + seconds;

    while (isViewable (display, window))
    {
        if (now() > end)
        {
            fprintf (stderr, "window %lu still shown after %.0f s\n", (unsigned long) window, seconds);
            return 1;
        }

        waitAMoment();
    }

    return 0;
}

/* The clipboard's text as its owner gives it now; NULL when there is none
   (no owner, or no answer within the time). Freed with XFree. */
static char* clipboardText (Display* display, Window requestor, double end)
{
    const Atom clipboard = XInternAtom (display, "CLIPBOARD", False);
    const Atom property = XInternAtom (display, "QUIBOR_CLIPBOARD", False);
    XEvent event;

    if (XGetSelectionOwner (display, clipboard) == None)
        return NULL;

    XConvertSelection (display, clipboard, XInternAtom (display, "UTF8_STRING", False), property, requestor, CurrentTime);
    XFlush (display);

    while (! XCheckTypedWindowEvent (display, requestor, SelectionNotify, &event))
    {
        if (now() > end)
            return NULL;

        waitAMoment();
    }

    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = NULL;

    if (event.xselection.property == None
        || XGetWindowProperty (display, requestor, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &remaining, &data)
               != Success)
        return NULL;

    return (char*) data;
}

static int waitForClipboard (Display* display, double seconds, const char* start)
{
    const double end = now() + seconds;
    const Window requestor = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);

    for (;;)
    {
        char* text = clipboardText (display, requestor, end);

        if (text != NULL && strncmp (text, start, strlen (start)) == 0)
        {
            printf ("%s\n", text);
            XFree (text);
            return 0;
        }

        if (text != NULL)
            XFree (text);

        if (now() > end)
        {
            fprintf (stderr, "no text starting \"%s\" on the clipboard within %.0f s\n", start, seconds);
            return 1;
        }

        waitAMoment();
    }
}

/* Binds each named keysym that no key has to a keycode that has no symbol,
   at both levels. xdotool then types it through the keyboard map; otherwise
   it remaps a spare keycode for each such key and restores it at once, and a
   busy program that reads the key after the restore gets nothing. */
static int bindKeysyms (Display* display, int count, char** names)
{
    int first = 0, last = 0;
    XDisplayKeycodes (display, &first, &last);

    for (int i = 0; i < count; ++i)
    {
        const KeySym keysym = XStringToKeysym (names[i]);

        if (keysym == NoSymbol)
            return 2;

        if (XKeysymToKeycode (display, keysym) != 0)
            continue;

        int perKeycode = 0;
        KeySym* map = XGetKeyboardMapping (display, (KeyCode) first, last - first + 1, &perKeycode);
        int spare = 0;

        for (int keycode = last; keycode >= first && spare == 0; --keycode)
        {
            int empty = 1;

            for (int level = 0; level < perKeycode; ++level)
                empty = empty && map[(keycode - first) * perKeycode + level] == NoSymbol;

            if (empty)
                spare = keycode;
        }

        XFree (map);

        if (spare == 0)
            return 1;

        KeySym levels[2] = { keysym, keysym };
        XChangeKeyboardMapping (display, spare, 2, levels, 1);
        XSync (display, False);
    }

    return 0;
}

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf (stderr,
                 "usage: %s intern NAME... | close WINDOW | find SECONDS TITLE [PID [EXCEPT]]\n"
                 "       | count TITLE PID | shows SECONDS WINDOW CHECK... | gone SECONDS WINDOW | keysyms NAME...\n"
                 "       | clipboard SECONDS TEXT\n",
                 argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);

    if (display == NULL)
    {
        fprintf (stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }

    XSetErrorHandler (ignoreErrors);

    const char* command = argv[1];
    const double seconds = atof (argv[2]);
    int result = 2;

    if (strcmp (command, "intern") == 0)
        result = internAtoms (display, argc - 2, argv + 2);
    else if (strcmp (command, "close") == 0)
        result = sendWindowClose (display, parseWindow (argv[2]));
    else if (strcmp (command, "find") == 0 && argc >= 4)
        result = findWindow (display, seconds, argv[3], argc > 4 ? strtoul (argv[4], NULL, 10) : 0, argc > 5 ? parseWindow (argv[5]) : 0);
    else if (strcmp (command, "count") == 0 && argc >= 4)
        result = countWindows (display, argv[2], strtoul (argv[3], NULL, 10));
    else if (strcmp (command, "shows") == 0 && argc >= 5)
        result = waitForShows (display, seconds, parseWindow (argv[3]), argc - 4, argv + 4);
    else if (strcmp (command, "gone") == 0 && argc >= 4)
        result = waitUntilGone (display, seconds, parseWindow (argv[3]));
    else if (strcmp (command, "keysyms") == 0)
        result = bindKeysyms (display, argc - 2, argv + 2);
    else if (strcmp (command, "clipboard") == 0 && argc >= 4)
        result = waitForClipboard (display, seconds, argv[3]);

    XCloseDisplay (display);
    return result;
}
