#include "InstallingScope.h"

#include "environment/Log.h"
#include "platform/WaitingInput.h"
#include "ui/InstallingFlag.h"

#include <juce_gui_basics/juce_gui_basics.h>

const char* const InstallingScope::shutdownReason = "Quibor is being installed. Shutting down now would leave it half-installed.";

namespace
{
    /** The wizard's window, the first of the program's windows on the desktop. */
    juce::Component* shownWindow()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); window->isOnDesktop())
                return window;

        return nullptr;
    }
}

InstallingScope::InstallingScope()
{
    isInstalling = true;
    juce::MouseCursor::showWaitCursor();

    if (auto* window = shownWindow())
    {
        shutdownBlock = std::make_unique<ShutdownBlock> (*window, shutdownReason);

        if (shutdownBlock->result().failed())
            writeLog ("A shutdown is not held back while the files are written", "InstallingScope",
                      { shutdownBlock->result().getErrorMessage() });
    }
}

InstallingScope::~InstallingScope()
{
    shutdownBlock = nullptr;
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
