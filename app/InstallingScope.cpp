#include "InstallingScope.h"

#include "platform/WaitingInput.h"
#include "ui/InstallingFlag.h"

#include <juce_gui_basics/juce_gui_basics.h>

InstallingScope::InstallingScope()
{
    isInstalling = true;
    juce::MouseCursor::showWaitCursor();
}

InstallingScope::~InstallingScope()
{
    juce::MouseCursor::hideWaitCursor();
    isInstalling = false;
}

void InstallingScope::around (const std::function<void()>& fileStage)
{
    const InstallingScope installing;
    fileStage();

    // Clicks, keys and the window's close request that came while the
    // thread was busy are handled now, while they are still refused, so
    // that none acts later on a screen the user never saw.
    WaitingInput::dispatch();
}
