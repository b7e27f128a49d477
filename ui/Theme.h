#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

/** The single source of the user interface's colours, sizes and fonts, by key.

    Values are texts; a value that begins with the reference marker names
    another key whose value it stands for. Lookups of absent keys add them with
    the empty text, so they yield a transparent colour, 0, false or the
    toolkit's default font.
*/
class Theme
{
public:
    Theme() = default;

    /** Fills the values and then builds the composite fonts from them. */
    void setDefaults();

    /** Stores a value text as it is; fonts already built do not follow it. */
    void setValue (const juce::String& key, const juce::String& value);

    /** The key's value with references followed; empty for an absent key or a
        cycle of references. */
    juce::String getValue (const juce::String& key);

    /** The value as eight hex digits: six-digit colours get the alpha prefix. */
    juce::String getColourText (const juce::String& key);

    juce::Colour getColour (const juce::String& key);
    float getFloat (const juce::String& key);

    /** False for the empty text and exactly "false", "no", "off" and "0". */
    bool getBool (const juce::String& key);

    /** The composite font stored under the key; callers change copies only. */
    juce::Font& getFont (const juce::String& fontKey);

    /** Multiplies the border thickness and corner radius of the buttons. */
    float scale = 1.0f;

    /** Horizontal scale of every font that setDefaults builds. */
    float fontScale = 1.0f;

private:
    juce::Font makeMainFont();
    juce::Font makeFont (float height, bool bold);

    const juce::juce_wchar referenceMarker = '@';
    const juce::String alphaPrefix { "FF" };
    std::map<juce::String, juce::String> values;
    std::map<juce::String, juce::Font> fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Theme)
};
