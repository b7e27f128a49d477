#include "../Fonts.h"

juce::String Fonts::resolveFamily (const juce::String& family)
{
    // JUCE matches family names exactly here; an unknown family silently
    // becomes a face without bold. Debian ships Liberation Sans, drawn to
    // Arial's metrics, in both weights (fonts-liberation2).
    if (family == "Arial")
        return "Liberation Sans";

    return family;
}
