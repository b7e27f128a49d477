#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Blocks quitting and shows the wait cursor for as long as it lives: the
    wizard holds one while the product files are written.
*/
class InstallingScope
{
public:
    InstallingScope();
    ~InstallingScope();

    /** Runs the file stage inside a scope, as runInstallation's AroundFileStage. */
    static void around (const std::function<void()>& fileStage);

    JUCE_DECLARE_NON_COPYABLE (InstallingScope)
};
