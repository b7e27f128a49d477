#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Native window details that JUCE leaves out on some systems. */
class NativeWindow
{
public:
    /** Tells the window manager that the window's current size is both its
        minimum and its maximum. JUCE on X11 replaces these hints with a plain
        size whenever it places a window (also just before its first paint),
        so the window calls this after every move and paint.
    */
    static void lockSize (juce::Component& window);

    /** True where JUCE's windows would not hand their repaints to the system
        by themselves, so that a RepaintPump must do it for them.
    */
    static bool needsRepaintPump();
};
