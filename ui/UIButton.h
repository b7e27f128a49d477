#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class Theme;

/** The installer's own button: a border fill, an inner fill and a centred
    text, coloured from the theme by the button's state. It draws itself
    without the look and feel.
*/
class UIButton : public juce::Button
{
public:
    /** The component name is also the juce::Button text; the drawn text is
        set apart with setText. */
    UIButton (const juce::String& componentName, Theme& theme, const juce::String& fontKey);
    ~UIButton() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** Each setter looks its four theme colours up once, now; the order of
        the keys is normal, disabled, down, over. */
    void setFillColours (const juce::String& normal, const juce::String& disabled, const juce::String& down, const juce::String& over);
    void setBorderColours (const juce::String& normal, const juce::String& disabled, const juce::String& down, const juce::String& over);
    void setTextColours (const juce::String& normal, const juce::String& disabled, const juce::String& down, const juce::String& over);

    /** The styling shared by every button of the wizard: a 1-pixel square
        frame and the standard colour sets. */
    void applyStandardStyling();

    /** Read at every paint, before the theme's scale is applied. */
    float borderThickness = 1.0f;
    float cornerRadius = 0.0f;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    enum PaintState
    {
        normalState,
        disabledState,
        downState,
        overState
    };

    using ColourSet = std::array<juce::Colour, 4>;

    PaintState getPaintState() const;
    void lookUpColours (ColourSet& colours, const juce::String& normal, const juce::String& disabled, const juce::String& down,
                        const juce::String& over);

    Theme* theme;
    juce::String fontKey;
    juce::String text;
    ColourSet fillColours;
    ColourSet borderColours;
    ColourSet textColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIButton)
};
