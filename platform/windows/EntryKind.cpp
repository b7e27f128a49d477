/*
 * Sorts an entry into link, folder or other, testing for a link first because a junction carries
 * the directory attribute too.
 */
#include "EntryKind.h"

HeldEntry::Kind entryKind (DWORD attributes, DWORD reparseTag)
{
    constexpr DWORD nameSurrogateBit = 0x20000000;

    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (reparseTag & nameSurrogateBit) != 0)
        return HeldEntry::Kind::link;

    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? HeldEntry::Kind::folder : HeldEntry::Kind::other;
}
