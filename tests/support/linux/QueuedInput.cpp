#include "../QueuedInput.h"
#include "tools/WindowClose.h"

#include <X11/Xlib.h>

namespace
{
    /** A connection of its own: the event reaches the program through the X server, as the window manager's would. */
    class Connection
    {
    public:
        Connection() : display (XOpenDisplay (nullptr)) { jassert (display != nullptr); }

        ~Connection()
        {
            // Once the server answers, it has passed the event on to the program.
            XSync (display, False);
            XCloseDisplay (display);
        }

        void send (::Window window, long mask, XEvent& event) { XSendEvent (display, window, False, mask, &event); }

        Display* const display;
    };

    ::Window windowOf (juce::ComponentPeer& window)
    {
        return (::Window) (juce::pointer_sized_uint) window.getNativeHandle();
    }
}

void QueuedInput::close (juce::ComponentPeer& window)
{
    Connection x;
    sendWindowClose (x.display, windowOf (window));
}

void QueuedInput::move (juce::ComponentPeer& window, juce::Component& component)
{
    const auto at = middleOf (window, component);
    Connection x;
    XEvent event {};
    event.xmotion.type = MotionNotify;
    event.xmotion.window = windowOf (window);
    event.xmotion.root = DefaultRootWindow (x.display);
    event.xmotion.x = at.x;
    event.xmotion.y = at.y;
    event.xmotion.same_screen = True;
    event.xmotion.time = CurrentTime;
    x.send (windowOf (window), PointerMotionMask, event);
}

void QueuedInput::click (juce::ComponentPeer& window, juce::Component& component)
{
    const auto at = middleOf (window, component);
    Connection x;

    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.window = windowOf (window);
        event.xbutton.root = DefaultRootWindow (x.display);
        event.xbutton.x = at.x;
        event.xbutton.y = at.y;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        event.xbutton.time = CurrentTime;
        x.send (windowOf (window), type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, event);
    }
}
