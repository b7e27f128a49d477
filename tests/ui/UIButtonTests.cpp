#include "Pixels.h"
#include "ui/Theme.h"
#include "ui/UIButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
    enum class Press
    {
        none,
        mouseOver,
        mouseDown,
        mouseDownAndReleased,
        disabled,
        parentDisabled
    };

    const char* describe (Press press)
    {
        switch (press)
        {
            case Press::none: return "normal";
            case Press::mouseOver: return "mouse over";
            case Press::mouseDown: return "mouse down";
            case Press::mouseDownAndReleased: return "released with the mouse over";
            case Press::disabled: return "disabled";
            case Press::parentDisabled: return "parent disabled";
        }

        return "";
    }

    // A 100 × 30 button at (10, 10) in a parent that lives on the desktop, so
    // that JUCE tracks the mouse over it.
    class ButtonOnDesktop : public testing::Test
    {
    protected:
        void SetUp() override
        {
            theme.setDefaults();
            parent.setBounds (200, 200, 120, 50);
            parent.addAndMakeVisible (button);
            button.setBounds (10, 10, 100, 30);
        }

        juce::Image paintAfter (Press press)
        {
            DesktopMouse mouse (parent);
            const juce::Point<int> overButton (60, 25);

            switch (press)
            {
                case Press::none: break;
                case Press::mouseOver: mouse.moveTo (overButton); break;
                case Press::mouseDown:
                    mouse.moveTo (overButton);
                    mouse.press();
                    break;
                case Press::mouseDownAndReleased:
                    mouse.moveTo (overButton);
                    mouse.press();
                    mouse.release();
                    break;
                case Press::disabled:
                    mouse.moveTo (overButton);
                    button.setEnabled (false);
                    break;
                case Press::parentDisabled:
                    mouse.moveTo (overButton);
                    parent.setEnabled (false);
                    break;
            }

            return snapshot (button);
        }

        Theme theme;
        juce::Component parent;
        UIButton button { "uiNext", theme, "THEME_FONT_BUTTON" };
    };

    struct StateCase
    {
        Press press;
        const char* border;
        const char* fill;
    };
}

TEST_F (ButtonOnDesktop, StandardStylingPaintsEachStateInItsColours)
{
    const StateCase cases[] = {
        { Press::none, "FFA6A6A6", "FF303030" },      { Press::mouseOver, "FFA6A6A6", "FF4B4B4B" },
        { Press::mouseDown, "FFA6A6A6", "FFA6A6A6" }, { Press::mouseDownAndReleased, "FFA6A6A6", "FF4B4B4B" },
        { Press::disabled, "FF676767", "FF303030" },  { Press::parentDisabled, "FF676767", "FF303030" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.press));
        button.applyStandardStyling();
        button.setEnabled (true);
        parent.setEnabled (true);
        button.setText ("Next");

        const auto image = paintAfter (c.press);

        for (const auto& [x, y] : { std::pair (0, 0), std::pair (99, 29), std::pair (50, 0), std::pair (0, 15) })
            EXPECT_EQ (argbAt (image, x, y), c.border) << "border at " << x << ", " << y;

        for (const auto& [x, y] : { std::pair (1, 1), std::pair (98, 28), std::pair (5, 15), std::pair (94, 15) })
            EXPECT_EQ (argbAt (image, x, y), c.fill) << "fill at " << x << ", " << y;
    }
}

namespace
{
    // Anti-aliasing on black scales the text colour by how much of the pixel
    // the text covers, every channel alike: with text colours of full and
    // empty channels, a shade has its full channels equal and the others
    // empty, and no other state's colour passes for it.
    bool isShadeOf (juce::Colour pixel, juce::Colour text)
    {
        const auto level = std::max ({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() });
        const std::pair<juce::uint8, juce::uint8> channels[] = { { pixel.getRed(), text.getRed() },
                                                                 { pixel.getGreen(), text.getGreen() },
                                                                 { pixel.getBlue(), text.getBlue() } };

        for (const auto& [seen, full] : channels)
            if (std::abs (static_cast<int> (seen) - (full == 0 ? 0 : static_cast<int> (level))) > 1)
                return false;

        return true;
    }
}

TEST_F (ButtonOnDesktop, TheTextTakesTheColourOfTheState)
{
    theme.setValue ("TEST_BLACK", "000000");
    theme.setValue ("TEST_RED", "FF0000");
    theme.setValue ("TEST_GREEN", "00FF00");
    theme.setValue ("TEST_BLUE", "0000FF");
    theme.setValue ("TEST_CYAN", "00FFFF");

    const std::pair<Press, juce::Colour> cases[] = {
        { Press::none, juce::Colour (0xFFFF0000) },
        { Press::disabled, juce::Colour (0xFF00FF00) },
        { Press::mouseDown, juce::Colour (0xFF0000FF) },
        { Press::mouseOver, juce::Colour (0xFF00FFFF) },
    };

    for (const auto& [press, textColour] : cases)
    {
        SCOPED_TRACE (describe (press));
        button.setEnabled (true);
        button.setFillColours ("TEST_BLACK", "TEST_BLACK", "TEST_BLACK", "TEST_BLACK");
        button.setBorderColours ("TEST_BLACK", "TEST_BLACK", "TEST_BLACK", "TEST_BLACK");
        button.setTextColours ("TEST_RED", "TEST_GREEN", "TEST_BLUE", "TEST_CYAN");
        button.setText ("MMMM");

        const auto image = paintAfter (press);
        int textPixels = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (pixel.getARGB() == 0xFF000000)
                    continue;

                ++textPixels;
                ASSERT_TRUE (isShadeOf (pixel, textColour)) << argbOf (pixel) << " at " << x << ", " << y;
            }
        }

        EXPECT_GT (textPixels, 20);
    }
}

TEST (UIButtonShape, BorderAndCornerRules)
{
    struct ShapeCase
    {
        const char* name;
        float borderThickness;
        float cornerRadius;
        std::vector<std::tuple<int, int, const char*>> pixels;
    };

    // Border red, face blue, on a 40 × 20 button.
    const char* const red = "FFFF0000";
    const char* const blue = "FF0000FF";
    const char* const clear = "00000000";

    const ShapeCase cases[] = {
        { "square 1-pixel frame", 1.0f, 0.0f, { { 0, 0, red }, { 39, 19, red }, { 39, 0, red }, { 1, 1, blue }, { 38, 18, blue } } },
        { "no border still insets the face",
          0.0f,
          0.0f,
          { { 0, 0, clear }, { 20, 0, clear }, { 39, 10, clear }, { 1, 1, blue }, { 38, 18, blue } } },
        { "thick border", 3.0f, 0.0f, { { 2, 2, red }, { 37, 10, red }, { 3, 3, blue }, { 36, 16, blue } } },
        { "rounded corners",
          1.0f,
          6.0f,
          { { 0, 0, clear }, { 39, 19, clear }, { 20, 0, red }, { 0, 10, red }, { 20, 1, blue }, { 20, 18, blue } } },
        { "radius not above the border keeps the face square", 3.0f, 3.0f, { { 3, 3, blue }, { 36, 16, blue } } },
    };

    Theme theme;
    theme.setValue ("TEST_RED", "FF0000");
    theme.setValue ("TEST_BLUE", "0000FF");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UIButton button ("uiTest", theme, "THEME_FONT_BUTTON");
        button.setBounds (0, 0, 40, 20);
        button.setBorderColours ("TEST_RED", "TEST_RED", "TEST_RED", "TEST_RED");
        button.setFillColours ("TEST_BLUE", "TEST_BLUE", "TEST_BLUE", "TEST_BLUE");
        button.borderThickness = c.borderThickness;
        button.cornerRadius = c.cornerRadius;

        const auto image = snapshot (button);

        for (const auto& [x, y, argb] : c.pixels)
            EXPECT_EQ (argbAt (image, x, y), argb) << "at " << x << ", " << y;
    }
}

TEST (UIButtonShape, AButtonWithoutColoursOrTextPaintsNothing)
{
    Theme theme;
    theme.setDefaults();
    UIButton button ("uiTest", theme, "THEME_FONT_BUTTON");
    button.setBounds (0, 0, 40, 20);

    const auto image = snapshot (button);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (argbAt (image, x, y), "00000000") << "at " << x << ", " << y;
}

TEST (UIButtonShape, ATinyButtonHasNoFace)
{
    Theme theme;
    theme.setValue ("TEST_BLUE", "0000FF");
    UIButton button ("uiTest", theme, "THEME_FONT_BUTTON");
    button.setBounds (0, 0, 2, 2);
    button.borderThickness = 0.0f;
    button.setFillColours ("TEST_BLUE", "TEST_BLUE", "TEST_BLUE", "TEST_BLUE");

    const auto image = snapshot (button);

    for (const auto& [x, y] : { std::pair (0, 0), std::pair (1, 1) })
        EXPECT_EQ (argbAt (image, x, y), "00000000");
}

TEST (UIButtonBasics, NamesTheButtonAndNeverTogglesOnClick)
{
    Theme theme;
    UIButton button ("uiCancel", theme, "THEME_FONT_BUTTON");
    button.setText ("Cancel");

    EXPECT_EQ (button.getName(), "uiCancel");
    EXPECT_EQ (button.getButtonText(), "uiCancel");
    EXPECT_EQ (button.getText(), "Cancel");
    EXPECT_FALSE (button.getClickingTogglesState());
}
