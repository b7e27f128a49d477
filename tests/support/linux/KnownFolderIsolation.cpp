#include "../FolderSandbox.h"

#include <cstdlib>

void FolderSandbox::isolateKnownFolders()
{
    ::setenv ("QUIBOR_WINDOWS_ROOT", root.getFullPathName().toRawUTF8(), 1);
}

void FolderSandbox::releaseKnownFolders()
{
    ::unsetenv ("QUIBOR_WINDOWS_ROOT");
}
