#pragma once

#include "FolderSandbox.h"

/** A FolderSandbox in which the installer's data tree and log start as at
    program start.
*/
class Sandbox : public FolderSandbox
{
protected:
    void SetUp() override;
};
