#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

/** The system's own words for an error code. */
class SystemMessage
{
public:
    /** The text Windows gives for the code, without the line break it ends
        with; for a link that RedirectionGuard refused to follow, also what
        the user can do. */
    static juce::String of (DWORD error);
};
