#include "../Sandbox.h"

#include <cstdlib>

void Sandbox::isolateKnownFolders()
{
    ::setenv ("QUIBOR_WINDOWS_ROOT", root.getFullPathName().toRawUTF8(), 1);
}

void Sandbox::releaseKnownFolders()
{
    ::unsetenv ("QUIBOR_WINDOWS_ROOT");
}
