#include "../NativeWindow.h"

void NativeWindow::lockSize (juce::Component&)
{
    // A window without a sizing frame cannot be resized on Windows.
}
