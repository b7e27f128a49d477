#include "../Link.h"

#include <windows.h>

bool makeLink (const juce::File& target, const juce::File& link)
{
    // Without the second flag only an elevated process may make links.
    const DWORD flags = (target.isDirectory() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;

    if (! ::CreateSymbolicLinkW (link.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(), flags))
        return false;

    // Wine may make a link of its host system instead, which no Windows
    // program can tell from what it points to: no case to test there.
    const auto attributes = ::GetFileAttributesW (link.getFullPathName().toWideCharPointer());

    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return true;

    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        ::RemoveDirectoryW (link.getFullPathName().toWideCharPointer());
    else
        ::DeleteFileW (link.getFullPathName().toWideCharPointer());

    return false;
}
