#pragma once

#include "../HeldEntry.h"

#include <windows.h>

/** What an entry is, by its attributes and, for a reparse point, its tag:
    a link only when the tag stands for another name (a junction, a symbolic
    link). OneDrive's placeholders and other reparse points are what they
    look like. */
HeldEntry::Kind entryKind (DWORD attributes, DWORD reparseTag);
