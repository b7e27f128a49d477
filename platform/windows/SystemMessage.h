#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

/** Windows' own text for an error code, in the user's language; for a link
    that RedirectionGuard refused to follow, also what the user can do. */
juce::String systemMessage (DWORD error);
