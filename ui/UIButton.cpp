#include "UIButton.h"

#include "Theme.h"

UIButton::UIButton (const juce::String& name, Theme& themeToUse, const juce::String& fontKeyToUse)
    : juce::Button (name), theme (&themeToUse), fontKey (fontKeyToUse)
{
    setClickingTogglesState (false);
}

UIButton::~UIButton() = default;

void UIButton::setText (const juce::String& newText)
{
    text = newText;
    // A screen reader would otherwise announce the component name.
    setTitle (newText);
    repaint();
}

void UIButton::setFillColours (const juce::String& normal, const juce::String& disabled, const juce::String& down, const juce::String& over)
{
    lookUpColours (fillColours, normal, disabled, down, over);
}

void UIButton::setBorderColours (const juce::String& normal, const juce::String& disabled, const juce::String& down,
                                 const juce::String& over)
{
    lookUpColours (borderColours, normal, disabled, down, over);
}

void UIButton::setTextColours (const juce::String& normal, const juce::String& disabled, const juce::String& down, const juce::String& over)
{
    lookUpColours (textColours, normal, disabled, down, over);
}

void UIButton::applyStandardStyling()
{
    borderThickness = 1.0f;
    cornerRadius = 0.0f;

    setFillColours ("THEME_BACKCOLOR_MAIN", "THEME_BACKCOLOR_MAIN", "THEME_COMBOBOX_BACKCOLOR_ENABLED", "THEME_BACKCOLOR_BUTTON_OVER");
    setBorderColours ("THEME_COMBOBOX_BACKCOLOR_ENABLED", "THEME_COMBOBOX_BACKCOLOR_DISABLED", "THEME_COMBOBOX_BACKCOLOR_ENABLED",
                      "THEME_COMBOBOX_BACKCOLOR_ENABLED");
    setTextColours ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED", "THEME_FONTCOLOR_MAIN_LIGHT_DISABLED", "THEME_FONTCOLOR_MAIN_DARK_ENABLED",
                    "THEME_FONTCOLOR_MAIN_LIGHT_ENABLED");
}

void UIButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto state = getPaintState();
    const auto s = theme->scale;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (borderThickness > 0.0f)
    {
        g.setColour (borderColours[state]);

        if (cornerRadius > 0.0f)
        {
            juce::Path outline;
            outline.addRoundedRectangle (0.0f, 0.0f, w, h, cornerRadius * s, cornerRadius * s, true, true, true, true);
            g.fillPath (outline);
        }
        else
        {
            g.fillRect (0.0f, 0.0f, w, h);
        }
    }

    // Even without a border the face keeps a 1-pixel inset.
    const auto m = juce::jmax (borderThickness * s, 1.0f);
    const juce::Rectangle<float> inner (m, m, juce::jmax (w - 2.0f * m, 0.0f), juce::jmax (h - 2.0f * m, 0.0f));
    const auto innerRadius = cornerRadius - borderThickness;
    g.setColour (fillColours[state]);

    if (innerRadius > 0.0f)
        g.fillRoundedRectangle (inner, innerRadius * s);
    else
        g.fillRect (inner);

    if (text.isNotEmpty())
    {
        g.setFont (theme->getFont (fontKey));
        g.setColour (textColours[state]);
        g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, true);
    }
}

UIButton::PaintState UIButton::getPaintState() const
{
    if (! isEnabled())
        return disabledState;

    const auto down = getClickingTogglesState() ? getToggleState() : isDown();

    if (down)
        return downState;

    if (isMouseOver (false))
        return overState;

    return normalState;
}

void UIButton::lookUpColours (ColourSet& colours, const juce::String& normal, const juce::String& disabled, const juce::String& down,
                              const juce::String& over)
{
    colours[normalState] = theme->getColour (normal);
    colours[disabledState] = theme->getColour (disabled);
    colours[downState] = theme->getColour (down);
    colours[overState] = theme->getColour (over);
}
