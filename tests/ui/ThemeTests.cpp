#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace
{
    class DefaultTheme : public testing::Test
    {
    protected:
        void SetUp() override { theme.setDefaults(); }

        Theme theme;
    };

    struct ColourCase
    {
        const char* value; // stored under "TEST_COLOR", or nullptr for a built-in key
        const char* key;
        juce::uint32 argb;
    };
}

TEST_F (DefaultTheme, ColoursResolveReferencesAndTheAlphaPrefix)
{
    const ColourCase cases[] = {
        { nullptr, "THEME_BACKCOLOR_MAIN", 0xFF303030 },
        { nullptr, "THEME_FONTCOLOR_MAIN_DARK_ENABLED", 0xFF262626 },
        { nullptr, "THEME_COMBOBOX_FONTCOLOR_ENABLED", 0xFF262626 },
        { nullptr, "THEME_MESSAGEBOX_FONTCOLOR_CRITICAL", 0xFFA6A6A6 },
        { nullptr, "THEME_NO_SUCH_COLOR", 0x00000000 },
        { "80FF0000", "TEST_COLOR", 0x80FF0000 },
        { "FFF", "TEST_COLOR", 0x00000FFF },
        { "@@THEME_BACKCOLOR_MAIN", "TEST_COLOR", 0xFF303030 },
        { "@THEME_NO_SUCH_COLOR", "TEST_COLOR", 0x00000000 },
        { "", "TEST_COLOR", 0x00000000 },
    };

    for (const auto& c : cases)
    {
        if (c.value != nullptr)
            theme.setValue (c.key, c.value);

        EXPECT_EQ (theme.getColour (c.key).getARGB(), c.argb) << c.key << " = " << (c.value ? c.value : "default");
    }

    EXPECT_EQ (theme.getColourText ("THEME_BACKCOLOR_MAIN"), "FF303030");
}

TEST_F (DefaultTheme, ColourTextCountsCharactersNotBytes)
{
    // Six characters, eight bytes in UTF-8: still prefixed.
    theme.setValue ("TEST_COLOR", juce::String (juce::CharPointer_UTF8 ("\xc3\xa4"
                                                                        "BC\xc3\xa4"
                                                                        "EF")));
    EXPECT_TRUE (theme.getColourText ("TEST_COLOR").startsWith ("FF"));
}

TEST_F (DefaultTheme, CyclesOfReferencesEndInTheEmptyText)
{
    theme.setValue ("TEST_SELF", "@TEST_SELF");
    theme.setValue ("TEST_A", "@TEST_B");
    theme.setValue ("TEST_B", "@@TEST_C");
    theme.setValue ("TEST_C", "@TEST_A");
    theme.setValue ("TEST_INTO_CYCLE", "@TEST_A");

    for (const auto* key : { "TEST_SELF", "TEST_A", "TEST_B", "TEST_INTO_CYCLE" })
    {
        EXPECT_EQ (theme.getValue (key), "") << key;
        EXPECT_EQ (theme.getColour (key).getARGB(), 0u) << key;
    }
}

TEST_F (DefaultTheme, BooleansAreFalseOnlyForTheFourExactTextsAndEmpty)
{
    const std::pair<const char*, bool> cases[] = {
        { "true", true },   { "yes", true },    { "1", true },   { "True", true }, { "FALSE", true }, { "NO", true },
        { " false", true }, { "false", false }, { "no", false }, { "off", false }, { "0", false },    { "", false },
    };

    for (const auto& [value, expected] : cases)
    {
        theme.setValue ("TEST_BOOL", value);
        EXPECT_EQ (theme.getBool ("TEST_BOOL"), expected) << "'" << value << "'";
    }

    EXPECT_FALSE (theme.getBool ("THEME_NO_SUCH_BOOL"));
}

TEST_F (DefaultTheme, NumbersFollowReferences)
{
    EXPECT_FLOAT_EQ (theme.getFloat ("THEME_FONTSIZE_BUTTON"), 14.0f);
    EXPECT_FLOAT_EQ (theme.getFloat ("THEME_FONTSIZE_TABTITLE"), 16.0f);
    EXPECT_FLOAT_EQ (theme.getFloat ("THEME_NO_SUCH_SIZE"), 0.0f);
}

TEST_F (DefaultTheme, CompositeFontsTakeHeightAndBoldFromTheirKeys)
{
    struct FontCase
    {
        const char* key;
        float height;
        bool bold;
    };

    const FontCase cases[] = {
        { "THEME_FONT_DEFAULT", 14.0f, true }, { "THEME_FONT_DEFAULT_CAPTION", 14.0f, false }, { "THEME_FONT_SMALL", 12.0f, true },
        { "THEME_FONT_HEADER", 14.0f, false }, { "THEME_FONT_HEADER_BOLD", 14.0f, true },      { "THEME_FONT_DIALOGHEADER", 18.0f, true },
        { "THEME_FONT_BUTTON", 14.0f, true },  { "THEME_FONT_TABTITLE", 16.0f, false },
    };

    for (const auto& c : cases)
    {
        const auto& font = theme.getFont (c.key);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.key;
        EXPECT_EQ (font.isBold(), c.bold) << c.key;
        EXPECT_FALSE (font.isItalic()) << c.key;
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f) << c.key;
    }
}

TEST_F (DefaultTheme, TheFontFamilyHasBoldAndPlainFacesOnThisSystem)
{
    // A family the system does not know falls back to a face that has no
    // glyphs for it or no bold; both show in the widths.
    const juce::String text ("Install Quibor");
    const auto plain = theme.getFont ("THEME_FONT_HEADER").getStringWidthFloat (text);
    const auto bold = theme.getFont ("THEME_FONT_HEADER_BOLD").getStringWidthFloat (text);

    EXPECT_GT (plain, 50.0f);
    EXPECT_GT (bold, plain * 1.03f);
}

TEST_F (DefaultTheme, CallersChangeOnlyTheirCopyOfAFont)
{
    auto caption = theme.getFont ("THEME_FONT_DEFAULT_CAPTION");
    caption.setHeight (30.0f);
    caption.setUnderline (true);

    EXPECT_FLOAT_EQ (theme.getFont ("THEME_FONT_DEFAULT_CAPTION").getHeight(), 14.0f);
    EXPECT_FALSE (theme.getFont ("THEME_FONT_DEFAULT_CAPTION").isUnderlined());
}

TEST_F (DefaultTheme, AnAbsentFontKeyGivesTheDefaultFont)
{
    EXPECT_TRUE (theme.getFont ("THEME_FONT_NO_SUCH_FONT") == juce::Font());
}

TEST (ThemeFonts, AreBuiltOnceWithTheFontScale)
{
    Theme theme;
    theme.fontScale = 0.8f;
    theme.setDefaults();
    theme.setValue ("THEME_FONTSIZE_MAIN", "30");

    EXPECT_FLOAT_EQ (theme.getFont ("THEME_FONT_DEFAULT").getHorizontalScale(), 0.8f);
    EXPECT_FLOAT_EQ (theme.getFont ("THEME_FONT_TABTITLE").getHorizontalScale(), 0.8f);
    EXPECT_FLOAT_EQ (theme.getFont ("THEME_FONT_DEFAULT").getHeight(), 14.0f);
}
