#include "../Link.h"

#include <windows.h>

bool makeLink (const juce::File& target, const juce::File& link)
{
    const auto linkPath = link.getFullPathName();
    const auto targetPath = target.getFullPathName();
    const DWORD kind = target.isDirectory() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;

    // With this flag a process without the right to make links may make them
    // where developer mode is on; a Windows older than 10 1703 refuses the flag.
    if (! ::CreateSymbolicLinkW (linkPath.toWideCharPointer(), targetPath.toWideCharPointer(),
                                 kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
        && ! (::GetLastError() == ERROR_INVALID_PARAMETER
              && ::CreateSymbolicLinkW (linkPath.toWideCharPointer(), targetPath.toWideCharPointer(), kind)))
        return false;

    // Wine 8 answers success and makes nothing: only a reparse point where
    // the link should be counts.
    const auto attributes = ::GetFileAttributesW (linkPath.toWideCharPointer());

    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;

    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return true;

    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        ::RemoveDirectoryW (linkPath.toWideCharPointer());
    else
        ::DeleteFileW (linkPath.toWideCharPointer());

    return false;
}

bool giveToAnotherAccount (const juce::File&)
{
    // Setting another account as owner takes a right (SeRestorePrivilege)
    // and an account; Wine keeps no owners at all.
    return false;
}

bool makeHardLink (const juce::File& existing, const juce::File& link)
{
    return ::CreateHardLinkW (link.getFullPathName().toWideCharPointer(), existing.getFullPathName().toWideCharPointer(), nullptr) != FALSE;
}
