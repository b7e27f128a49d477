#pragma once

#include "platform/ShutdownBlock.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Blocks quitting, holds back the system's shutdown and shows the wait
    cursor for as long as it lives: the wizard holds one while the product
    files are written.
*/
class InstallingScope
{
public:
    InstallingScope();
    ~InstallingScope();

    /** Runs the file stage inside a scope, as runInstallation's AroundFileStage. */
    static void around (const std::function<void()>& fileStage);

    /** What the system tells the user who shuts down meanwhile. */
    static const char* const shutdownReason;

private:
    // None where the program shows no window, as in the test helpers.
    std::unique_ptr<ShutdownBlock> shutdownBlock;

    JUCE_DECLARE_NON_COPYABLE (InstallingScope)
};
