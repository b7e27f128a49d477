#include "../Link.h"

#include <windows.h>

bool makeLink (const juce::File& target, const juce::File& link)
{
    // Without the second flag only an elevated process may make links.
    const DWORD flags = (target.isDirectory() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;
    return ::CreateSymbolicLinkW (link.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(), flags) != FALSE;
}
