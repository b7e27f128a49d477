#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Theme;

/** The installer's dark, theme-coloured drawing of the toolkit's standard
    components: combo boxes and their menus, labels, text editors and scroll
    bars. Everything not overridden here is drawn as LookAndFeel_V4 does.

    Most drawing operations look their theme colours and fonts up on their
    first call only and keep them for the rest of the run.
*/
class LookAndFeelBase : public juce::LookAndFeel_V4
{
public:
    explicit LookAndFeelBase (Theme& theme);
    ~LookAndFeelBase() override;

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label) override;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** Multiplies the geometry of menu items and section headers. */
    float scale = 1.0f;

private:
    Theme* theme;
    juce::Image arrowEnabled;
    juce::Image arrowDisabled;
    juce::Image arrowPressed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBase)
};
