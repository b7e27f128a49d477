#pragma once

#include <juce_core/juce_core.h>

/** Font family names as the system's font matching needs them. */
class Fonts
{
public:
    /** The family to ask the system for when a font of the given family is
        wanted. On systems that lack a family but carry a metric-compatible
        one under another name, that name; otherwise the family unchanged.
    */
    static juce::String resolveFamily (const juce::String& family);
};
