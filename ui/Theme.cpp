#include "Theme.h"

#include "platform/Fonts.h"

namespace
{
    struct DefaultValue
    {
        const char* key;
        const char* value;
    };

    const DefaultValue defaultValues[] = {
        { "THEME_DESCRIPTION", "Default" },
        { "THEME_AUTHOR_NAME", "Sonavelle" },
        { "THEME_AUTHOR_CONTACT", "www.sonavelle.com" },
        { "THEME_VERSION", "1.0" },
        { "THEME_DATE", "2020-01-12" },
        { "THEME_RESOLUTIONS", "1.0;1.5;2.0" },
        { "THEME_BACKCOLOR_FOUNDATION", "050505" },
        { "THEME_BACKCOLOR_MAIN", "303030" },
        { "THEME_BACKCOLOR_ALTERNATIVE", "262626" },
        { "THEME_BACKCOLOR_DIALOG", "393A3A" },
        { "THEME_BACKCOLOR_DIALOG2", "222222" },
        { "THEME_BACKCOLOR_BUTTON_OVER", "4B4B4B" },
        { "THEME_DIVIDERCOLOR", "8F8F8F" },
        { "THEME_BORDERCOLOR_DIALOG", "374355" },
        { "THEME_MESSAGEBOX_BACKCOLOR_DEFAULT", "404040" },
        { "THEME_MESSAGEBOX_BACKCOLOR_QUESTION", "@THEME_MESSAGEBOX_BACKCOLOR_DEFAULT" },
        { "THEME_MESSAGEBOX_BACKCOLOR_WARNING", "635C1A" },
        { "THEME_MESSAGEBOX_BACKCOLOR_CRITICAL", "732020" },
        { "THEME_MESSAGEBOX_FONTCOLOR_DEFAULT", "@THEME_FONTCOLOR_MAIN_LIGHT_ENABLED" },
        { "THEME_MESSAGEBOX_FONTCOLOR_QUESTION", "@THEME_FONTCOLOR_MAIN_LIGHT_ENABLED" },
        { "THEME_MESSAGEBOX_FONTCOLOR_WARNING", "@THEME_FONTCOLOR_MAIN_LIGHT_ENABLED" },
        { "THEME_MESSAGEBOX_FONTCOLOR_CRITICAL", "@THEME_FONTCOLOR_MAIN_LIGHT_ENABLED" },
        { "THEME_FONTNAME", "Arial" },
        { "THEME_FONTCOLOR_MAIN_LIGHT_ENABLED", "A6A6A6" },
        { "THEME_FONTCOLOR_MAIN_LIGHT_DISABLED", "676767" },
        { "THEME_FONTCOLOR_MAIN_DARK_ENABLED", "@THEME_BACKCOLOR_ALTERNATIVE" },
        { "THEME_FONTCOLOR_MAIN_DARK_DISABLED", "4D4D4D" },
        { "THEME_FONTCOLOR_WRITEACCESS", "52FF67" },
        { "THEME_FONTCOLOR_NOWRITEACCESS", "FF5252" },
        { "THEME_FONTSIZE_MAIN", "14" },
        { "THEME_FONTSIZE_HEADER", "14" },
        { "THEME_FONTSIZE_DIALOGHEADER", "18" },
        { "THEME_FONTSIZE_SMALL", "12" },
        { "THEME_FONTSIZE_BUTTON", "@THEME_FONTSIZE_MAIN" },
        { "THEME_FONTBOLD_MAIN", "true" },
        { "THEME_FONTSIZE_MAIN_CAPTION", "14" },
        { "THEME_FONTBOLD_MAIN_CAPTION", "false" },
        { "THEME_FONTBOLD_BUTTON", "true" },
        { "THEME_COMBOBOX_FONTCOLOR_ENABLED", "@THEME_FONTCOLOR_MAIN_DARK_ENABLED" },
        { "THEME_COMBOBOX_FONTCOLOR_DISABLED", "@THEME_FONTCOLOR_MAIN_DARK_DISABLED" },
        { "THEME_COMBOBOX_BACKCOLOR_ENABLED", "A6A6A6" },
        { "THEME_COMBOBOX_BACKCOLOR_DISABLED", "676767" },
        { "THEME_CONTROL_BACKGROUND_ENABLED", "404040" },
        { "THEME_CONTROL_BORDERCOLOR_ENABLED", "989898" },
        { "THEME_CONTROL_FONTCOLOR_ENABLED", "F2F2F2" },
        { "THEME_FONTCOLOR_TABTITLE", "E28515" },
        { "THEME_FONTSIZE_TABTITLE", "16" },
        { "THEME_FONTBOLD_TABTITLE", "false" },
        { "THEME_FONTCOLOR_LINK", "1E81E3" },
    };

    enum class Bold
    {
        fromKey,
        never,
        always
    };

    struct CompositeFont
    {
        const char* fontKey;
        const char* heightKey;
        Bold bold;
        const char* boldKey;
    };

    // THEME_FONT_DEFAULT comes first and is built on its own by makeMainFont.
    const CompositeFont compositeFonts[] = {
        { "THEME_FONT_DEFAULT_CAPTION", "THEME_FONTSIZE_MAIN_CAPTION", Bold::fromKey, "THEME_FONTBOLD_MAIN_CAPTION" },
        { "THEME_FONT_SMALL", "THEME_FONTSIZE_SMALL", Bold::fromKey, "THEME_FONTBOLD_MAIN" },
        { "THEME_FONT_HEADER", "THEME_FONTSIZE_HEADER", Bold::never, nullptr },
        { "THEME_FONT_HEADER_BOLD", "THEME_FONTSIZE_HEADER", Bold::always, nullptr },
        { "THEME_FONT_DIALOGHEADER", "THEME_FONTSIZE_DIALOGHEADER", Bold::fromKey, "THEME_FONTBOLD_MAIN" },
        { "THEME_FONT_BUTTON", "THEME_FONTSIZE_BUTTON", Bold::fromKey, "THEME_FONTBOLD_BUTTON" },
        { "THEME_FONT_TABTITLE", "THEME_FONTSIZE_TABTITLE", Bold::fromKey, "THEME_FONTBOLD_TABTITLE" },
    };
}

void Theme::setDefaults()
{
    for (const auto& value : defaultValues)
        setValue (value.key, value.value);

    fonts["THEME_FONT_DEFAULT"] = makeMainFont();

    for (const auto& font : compositeFonts)
    {
        const auto bold = font.bold == Bold::fromKey ? getBool (font.boldKey) : font.bold == Bold::always;
        fonts[font.fontKey] = makeFont (getFloat (font.heightKey), bold);
    }
}

void Theme::setValue (const juce::String& key, const juce::String& value)
{
    values[key] = value;
}

juce::String Theme::getValue (const juce::String& key)
{
    auto value = values[key];

    // A chain without a cycle visits every key at most once, so more steps
    // than keys means the chain runs in a circle.
    for (size_t steps = 0; value.startsWithChar (referenceMarker); ++steps)
    {
        if (steps > values.size())
            return {};

        const auto referencedKey = value.trimCharactersAtStart (juce::String::charToString (referenceMarker));
        value = values[referencedKey];
    }

    return value;
}

juce::String Theme::getColourText (const juce::String& key)
{
    const auto value = getValue (key);
    return value.length() == 6 ? alphaPrefix + value : value;
}

juce::Colour Theme::getColour (const juce::String& key)
{
    return juce::Colour (static_cast<juce::uint32> (getColourText (key).getHexValue32()));
}

float Theme::getFloat (const juce::String& key)
{
    return static_cast<float> (getValue (key).getDoubleValue());
}

bool Theme::getBool (const juce::String& key)
{
    const auto value = getValue (key);
    return ! (value.isEmpty() || value == "false" || value == "no" || value == "off" || value == "0");
}

juce::Font& Theme::getFont (const juce::String& fontKey)
{
    return fonts[fontKey];
}

juce::Font Theme::makeMainFont()
{
    return makeFont (getFloat ("THEME_FONTSIZE_MAIN"), getBool ("THEME_FONTBOLD_MAIN"));
}

juce::Font Theme::makeFont (float height, bool bold)
{
    juce::Font font (Fonts::resolveFamily (getValue ("THEME_FONTNAME")), height, bold ? juce::Font::bold : juce::Font::plain);
    font.setHorizontalScale (fontScale);
    return font;
}
