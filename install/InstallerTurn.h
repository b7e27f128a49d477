#pragma once

#include "platform/CrossProcessLock.h"

/** This installer's turn at a stage that other installers of the product
    would do over the same files: writing the product files, and the
    settings database's backup, schema and install paths. Two installers
    started at once (two clicks on the download) take turns, stage by stage;
    one waits a bounded time, never for ever.
*/
class InstallerTurn
{
public:
    /** How long one installer waits for the other's stage: far longer than a stage takes. */
    static constexpr int waitMilliseconds = 30000;

    /** What the user is told when the other installer kept its turn too long. */
    static const char* const otherInstallerText;

    /** Waits for the turn, at most waitMilliseconds. */
    InstallerTurn();

    bool isOurs() const noexcept { return lock.isHeld(); }

private:
    CrossProcessLock lock;
};
