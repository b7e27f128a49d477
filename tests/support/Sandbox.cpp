#include "Sandbox.h"

#include "environment/Environment.h"
#include "environment/Log.h"

void Sandbox::SetUp()
{
    FolderSandbox::SetUp();
    Environment::reset();
    resetLogForTesting();
}
