#include "Pixels.h"
#include "ui/LookAndFeelBase.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

// The look and feel keeps its theme colours from the first call on, for the
// whole process; every test here uses the built-in theme.

namespace
{
    class LookAndFeelTest : public testing::Test
    {
    protected:
        LookAndFeelTest()
        {
            theme.setDefaults();
            lookAndFeel = std::make_unique<LookAndFeelBase> (theme);
        }

        static juce::Image clearImage (int width, int height) { return juce::Image (juce::Image::ARGB, width, height, true); }

        static bool isClear (const juce::Image& image, juce::Rectangle<int> area)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() != 0)
                        return false;

            return true;
        }

        Theme theme;
        std::unique_ptr<LookAndFeelBase> lookAndFeel;
    };

    const char* const clear = "00000000";
}

TEST_F (LookAndFeelTest, ScrollBarThumbIsInsetAndLightensUnderTheMouse)
{
    struct ThumbCase
    {
        const char* name;
        bool vertical;
        bool mouseOver;
        juce::uint32 ownColour; // 0: the look and feel's thumb colour
        juce::Point<int> insideThumb;
        const char* expected;
    };

    // A 6 × 100 bar (or 100 × 6), thumb from 10, 30 long.
    const ThumbCase cases[] = {
        { "vertical", true, false, 0, { 3, 25 }, "FF676767" },
        { "vertical, mouse over", true, true, 0, { 3, 25 }, "FF858585" },
        { "horizontal", false, false, 0, { 25, 3 }, "FF676767" },
        { "horizontal, mouse over", false, true, 0, { 25, 3 }, "FF858585" },
        { "own colour, mouse over", true, true, 0xFF000000, { 3, 25 }, "FF333333" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::ScrollBar bar (c.vertical);
        bar.setLookAndFeel (lookAndFeel.get());

        if (c.ownColour != 0)
            bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (c.ownColour));

        auto image = clearImage (100, 100);
        {
            juce::Graphics g (image);
            lookAndFeel->drawScrollbar (g, bar, 0, 0, c.vertical ? 6 : 100, c.vertical ? 100 : 6, c.vertical, 10, 30, c.mouseOver, false);
        }

        const auto along = [&c] (int a, int across) { return c.vertical ? juce::Point<int> (across, a) : juce::Point<int> (a, across); };

        EXPECT_EQ (argbAt (image, c.insideThumb.x, c.insideThumb.y), c.expected);
        EXPECT_EQ (argbAt (image, along (25, 0).x, along (25, 0).y), clear) << "the edge across the bar stays clear";
        EXPECT_EQ (argbAt (image, along (10, 3).x, along (10, 3).y), clear) << "the thumb's first pixel stays clear";
        EXPECT_EQ (argbAt (image, along (5, 3).x, along (5, 3).y), clear) << "no track is drawn";
        EXPECT_EQ (argbAt (image, along (39, 3).x, along (39, 3).y), clear) << "the thumb's last pixel stays clear";
        bar.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, AThumbOfTwoPixelsOrLessDrawsNothing)
{
    juce::ScrollBar bar (true);
    bar.setLookAndFeel (lookAndFeel.get());

    for (const auto size : { 0, 1, 2 })
    {
        auto image = clearImage (6, 20);
        {
            juce::Graphics g (image);
            lookAndFeel->drawScrollbar (g, bar, 0, 0, 6, 20, true, 5, size, false, false);
        }

        EXPECT_TRUE (isClear (image, image.getBounds())) << size;
    }

    bar.setLookAndFeel (nullptr);
}

namespace
{
    enum class BoxState
    {
        normal,
        disabled,
        pressed,
        released
    };

    struct BoxCase
    {
        BoxState state;
        const char* name;
        const char* face;
        const char* arrow;
        const char* textColour;
    };
}

TEST_F (LookAndFeelTest, ComboBoxFacesOutlineArrowAndLabel)
{
    const BoxCase cases[] = {
        { BoxState::normal, "normal", "FF404040", "FFA6A6A6", "FFA6A6A6" },
        { BoxState::disabled, "disabled", "FF404040", "FF676767", "FFA6A6A6" },
        { BoxState::pressed, "pressed", "FF989898", "FF262626", "FF262626" },
        { BoxState::released, "released", "FF404040", "FFA6A6A6", "FFA6A6A6" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::ComboBox box ("uiTestBox");
        box.setLookAndFeel (lookAndFeel.get());
        box.setBounds (200, 200, 120, 24);
        box.addItem ("First", 1);

        juce::Image image;
        {
            DesktopMouse mouse (box);
            mouse.moveTo ({ 60, 12 });

            if (c.state == BoxState::disabled)
                box.setEnabled (false);

            if (c.state == BoxState::pressed || c.state == BoxState::released)
                mouse.press();

            if (c.state == BoxState::released)
                mouse.release();

            image = snapshot (box);
            EXPECT_EQ (argbOf (box.findColour (juce::ComboBox::textColourId)), c.textColour);
        }

        for (const auto& [x, y] : { std::pair (0, 0), std::pair (119, 23), std::pair (60, 0), std::pair (0, 12), std::pair (108, 23) })
            EXPECT_EQ (argbAt (image, x, y), "FF989898") << "outline at " << x << ", " << y;

        // The label covers (2, 2, 92, 20); the arrow's square starts at 96.
        for (const auto& [x, y] : { std::pair (1, 1), std::pair (1, 22), std::pair (94, 12), std::pair (98, 3), std::pair (118, 12) })
            EXPECT_EQ (argbAt (image, x, y), c.face) << "face at " << x << ", " << y;

        // The arrow is drawn at (97, 1), unscaled: its body sits around (11, 9) of the 22 × 22 image.
        for (const auto& [x, y] : { std::pair (108, 10), std::pair (106, 8), std::pair (110, 8) })
            EXPECT_EQ (argbAt (image, x, y), c.arrow) << "arrow at " << x << ", " << y;

        for (const auto& [x, y] : { std::pair (108, 18), std::pair (101, 10) })
            EXPECT_EQ (argbAt (image, x, y), c.face) << "beside the arrow at " << x << ", " << y;

        box.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, ComboBoxLabelLeavesTheArrowSquareFree)
{
    struct LabelCase
    {
        int width;
        int height;
        juce::Rectangle<int> label;
    };

    const LabelCase cases[] = {
        { 120, 24, { 2, 2, 92, 20 } },
        { 24, 24, { 2, 2, 0, 20 } },
        { 20, 30, { 2, 2, 0, 26 } },
        { 3, 3, { 2, 2, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setLookAndFeel (lookAndFeel.get());
        box.setSize (c.width, c.height);

        ASSERT_EQ (box.getNumChildComponents(), 1);
        EXPECT_EQ (box.getChildComponent (0)->getBounds(), c.label) << c.width << " x " << c.height;
        box.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, LabelsDimToTheThemesDisabledColours)
{
    struct LabelCase
    {
        const char* name;
        bool enabled;
        juce::uint32 textColour;
        const char* drawn;
        int outlineAlpha;
    };

    const LabelCase cases[] = {
        { "enabled keeps its colour", true, 0xFF123456, "FF123456", 255 },
        { "disabled dark text", false, 0xFF262626, "FF4D4D4D", 127 },
        { "disabled light text", false, 0xFFA6A6A6, "FF676767", 127 },
        { "disabled other text", false, 0xFF123456, "FF676767", 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Label label ("uiTestLabel", "HH");
        label.setLookAndFeel (lookAndFeel.get());
        label.setBounds (0, 0, 200, 80);
        label.setFont (juce::Font (60.0f, juce::Font::bold));
        label.setColour (juce::Label::textColourId, juce::Colour (c.textColour));
        label.setColour (juce::Label::outlineColourId, juce::Colour (0xFF0000FF));
        label.setEnabled (c.enabled);

        const auto image = snapshot (label);
        int opaqueTextPixels = 0;

        // Text pixels over a clear background keep the text's colour; only
        // their alpha carries the anti-aliasing.
        for (int y = 1; y < 79; ++y)
        {
            for (int x = 1; x < 199; ++x)
            {
                if (image.getPixelAt (x, y).getAlpha() == 255)
                {
                    ++opaqueTextPixels;
                    ASSERT_EQ (argbAt (image, x, y), c.drawn) << "at " << x << ", " << y;
                }
            }
        }

        EXPECT_GT (opaqueTextPixels, 100);

        for (const auto& [x, y] : { std::pair (0, 0), std::pair (199, 79), std::pair (0, 40) })
        {
            const auto outline = image.getPixelAt (x, y);
            EXPECT_NEAR (outline.getAlpha(), c.outlineAlpha, 1) << "outline at " << x << ", " << y;
            EXPECT_TRUE (outline.getRed() == 0 && outline.getGreen() == 0 && outline.getBlue() > 0xF8)
                << argbOf (outline) << " at " << x << ", " << y;
        }

        label.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, TextEditorsTakeTheThemesControlColours)
{
    juce::TextEditor editor ("uiTestEditor");
    editor.setLookAndFeel (lookAndFeel.get());
    editor.setBounds (0, 0, 100, 24);

    const auto image = snapshot (editor);

    EXPECT_EQ (argbAt (image, 0, 0), "FF989898");
    EXPECT_EQ (argbAt (image, 99, 12), "FF989898");
    EXPECT_EQ (argbAt (image, 50, 12), "FF404040");
    EXPECT_EQ (argbOf (editor.findColour (juce::TextEditor::textColourId)), "FFF2F2F2");
    editor.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, MenuBackgroundAndSeparatorRows)
{
    auto background = clearImage (30, 30);
    {
        juce::Graphics g (background);
        lookAndFeel->drawPopupMenuBackground (g, 30, 30);
    }
    EXPECT_EQ (argbAt (background, 0, 0), "FF404040");
    EXPECT_EQ (argbAt (background, 29, 29), "FF404040");

    // round (height / 2 - 0.5) rows down, halves to even.
    const std::pair<int, int> rowForHeight[] = { { 20, 10 }, { 22, 10 }, { 21, 10 }, { 23, 11 }, { 2, 0 } };

    for (const auto& [height, row] : rowForHeight)
    {
        SCOPED_TRACE ("row height " + std::to_string (height));
        auto image = clearImage (100, height);
        {
            juce::Graphics g (image);
            lookAndFeel->drawPopupMenuItem (g, { 0, 0, 100, height }, true, true, true, true, true, "Separator", "Ctrl+S", nullptr,
                                            nullptr);
        }

        EXPECT_EQ (argbAt (image, 5, row), "FF676767");
        EXPECT_EQ (argbAt (image, 94, row), "FF676767");
        EXPECT_TRUE (isClear (image, { 0, row, 5, 1 })) << "left inset";
        EXPECT_TRUE (isClear (image, { 95, row, 5, 1 })) << "right inset";
        EXPECT_TRUE (isClear (image, { 0, 0, 100, row })) << "above";
        EXPECT_TRUE (isClear (image, { 0, row + 1, 100, height - row - 1 })) << "below";
    }
}

TEST_F (LookAndFeelTest, MenuItemHighlightAndTickDot)
{
    struct ItemCase
    {
        const char* name;
        int width;
        bool active;
        bool highlighted;
        const char* background; // at (2, 2), inside the highlight
        int dotCentreX; // the margin is min (5, width / 20)
        const char* dot;
    };

    const ItemCase cases[] = {
        { "plain, 100 wide", 100, true, false, clear, 13, "FFA6A6A6" },
        { "plain, 60 wide", 60, true, false, clear, 11, "FFA6A6A6" },
        { "highlighted", 100, true, true, "FFA6A6A6", 13, "FF262626" },
        { "inactive is never highlighted", 100, false, true, clear, 13, "FF676767" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto image = clearImage (c.width, 20);
        {
            juce::Graphics g (image);
            lookAndFeel->drawPopupMenuItem (g, { 0, 0, c.width, 20 }, false, c.active, c.highlighted, true, false, {}, {}, nullptr,
                                            nullptr);
        }

        EXPECT_EQ (argbAt (image, 0, 0), clear) << "the item is inset by one pixel";
        EXPECT_EQ (argbAt (image, c.width - 1, 19), clear) << "the item is inset by one pixel";
        EXPECT_EQ (argbAt (image, 2, 2), c.background);
        EXPECT_EQ (argbAt (image, c.width - 2, 18), c.background);

        // A 4-pixel dot: the four pixels around its centre are fully covered.
        for (const auto& [x, y] : { std::pair (c.dotCentreX - 1, 9), std::pair (c.dotCentreX, 10) })
            EXPECT_EQ (argbAt (image, x, y), c.dot) << "dot at " << x << ", " << y;

        for (const auto& [x, y] : { std::pair (c.dotCentreX - 4, 10), std::pair (c.dotCentreX + 3, 10), std::pair (c.dotCentreX, 5) })
            EXPECT_EQ (argbAt (image, x, y), c.background) << "around the dot at " << x << ", " << y;
    }
}

TEST_F (LookAndFeelTest, MenuItemTextLeftShortcutAndSubMenuArrowRight)
{
    auto image = clearImage (200, 20);
    {
        juce::Graphics g (image);
        lookAndFeel->drawPopupMenuItem (g, { 0, 0, 200, 20 }, false, true, false, false, false, "W", "K", nullptr, nullptr);
    }

    // The text starts after the 14-pixel icon column at 6; the shortcut ends 3 pixels before the margin.
    EXPECT_TRUE (isClear (image, { 0, 0, 20, 20 }));
    EXPECT_FALSE (isClear (image, { 20, 0, 20, 20 }));
    EXPECT_TRUE (isClear (image, { 40, 0, 130, 20 }));
    EXPECT_FALSE (isClear (image, { 175, 0, 16, 20 }));
    EXPECT_TRUE (isClear (image, { 191, 0, 9, 20 }));

    auto withSubMenu = clearImage (200, 20);
    {
        juce::Graphics g (withSubMenu);
        lookAndFeel->drawPopupMenuItem (g, { 0, 0, 200, 20 }, false, true, false, false, true, {}, {}, nullptr, nullptr);
    }

    EXPECT_FALSE (isClear (withSubMenu, { 183, 4, 11, 13 })) << "the sub-menu arrow";
    EXPECT_TRUE (isClear (withSubMenu, { 0, 0, 180, 20 }));
}
