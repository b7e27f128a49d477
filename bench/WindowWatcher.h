#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

/** Hears every top-level window being mapped on the display. xdotool's
    polling would add up to its interval to every start-up time.
*/
class WindowWatcher
{
public:
    WindowWatcher();
    ~WindowWatcher();

    /** The first window that a process maps from now on; Wine's programs
        name their Unix process as the window's owner, as native ones do.
    */
    Window waitForWindowOf (pid_t pid);

    /** Asks the window to close, as a window manager's close button does, until its
        process has ended: a request that comes while it is still starting is lost.
    */
    void closeAndFinish (Window window, pid_t child);

private:
    bool belongsTo (Window window, pid_t pid);

    ::Display* display;

    WindowWatcher (const WindowWatcher&) = delete;
    WindowWatcher& operator= (const WindowWatcher&) = delete;
};
