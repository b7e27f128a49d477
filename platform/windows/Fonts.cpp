#include "../Fonts.h"

juce::String Fonts::resolveFamily (const juce::String& family)
{
    // Windows carries the families the installer asks for.
    return family;
}
