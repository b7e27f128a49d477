#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Hands the pending repaints of every window to the system at display rate.

    JUCE's Windows peer only collects the areas that need repainting and
    passes them to Windows when its vertical-blank thread reports a frame.
    Where no frame is ever reported (Wine does not implement
    IDXGIOutput::WaitForVBlank), a window would keep showing its first
    frame; the pump stands in for that report. NativeWindow::needsRepaintPump
    tells where it is needed.
*/
class RepaintPump : private juce::Timer
{
public:
    static constexpr int framesPerSecond = 60;

    RepaintPump();
    ~RepaintPump() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (RepaintPump)
};
