#include "WindowWatcher.h"

#include "ProcessRunner.h"
#include "WindowClose.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace
{
    void pollEnd (pid_t child)
    {
        for (int i = 0; i < 20 && ! ProcessRunner::hasEnded (child); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

WindowWatcher::WindowWatcher() : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        throw std::runtime_error ("no X display: run through scripts/bench");

    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    XSync (display, False);
}

WindowWatcher::~WindowWatcher()
{
    XCloseDisplay (display);
}

Window WindowWatcher::waitForWindowOf (pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    while (std::chrono::steady_clock::now() < deadline)
    {
        if (XPending (display) == 0)
        {
            if (ProcessRunner::hasEnded (pid))
                throw std::runtime_error ("the process ended before it showed a window");

            pollfd connection { ConnectionNumber (display), POLLIN, 0 };
            poll (&connection, 1, 100);
            continue;
        }

        XEvent event;
        XNextEvent (display, &event);

        if (event.type == MapNotify && ! event.xmap.override_redirect && belongsTo (event.xmap.window, pid))
            return event.xmap.window;
    }

    throw std::runtime_error ("no window appeared");
}

void WindowWatcher::closeAndFinish (Window window, pid_t child)
{
    for (int i = 0; i < 100 && ! ProcessRunner::hasEnded (child); ++i)
    {
        sendWindowClose (display, window);
        pollEnd (child);
    }

    ProcessRunner::finish (child);
}

bool WindowWatcher::belongsTo (Window window, pid_t pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                        &remaining, &data);

    const auto owner = (data != nullptr && count == 1) ? (pid_t) * reinterpret_cast<unsigned long*> (data) : 0;

    if (data != nullptr)
        XFree (data);

    return owner == pid;
}
