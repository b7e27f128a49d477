#pragma once

#include <X11/Xlib.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* Asks the window to close as a window manager's close button does: the
   WM_DELETE_WINDOW message of WM_PROTOCOLS. Returns once the X server has
   passed it on; 0 when it was sent, 1 when the server refused it. */
    int sendWindowClose (Display* display, Window window);

#ifdef __cplusplus
}
#endif
