#include "LookAndFeelBase.h"

#include "Theme.h"
#include "resources/BinaryData.h"

#include <cmath>

namespace
{
    constexpr int arrowSize = 22;

    // Rendered once: painting must not parse SVG on every call.
    juce::Image renderArrow (const char* svg, int svgSize)
    {
        juce::Image image (juce::Image::ARGB, arrowSize, arrowSize, true);
        const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (svg, svgSize));
        const auto drawable = xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;

        if (drawable != nullptr)
        {
            drawable->setTransformToFit (juce::Rectangle<float> (0.0f, 0.0f, (float) arrowSize, (float) arrowSize),
                                         juce::RectanglePlacement::stretchToFit);
            juce::Graphics g (image);
            drawable->draw (g, 1.0f);
        }

        return image;
    }

    /** Rounds to the nearest integer, halves to even. */
    int roundEven (float value)
    {
        return static_cast<int> (std::nearbyint (value));
    }

    int truncated (float value)
    {
        return static_cast<int> (value);
    }

    /** Each channel moves a fifth of the way towards white. Kept in integers:
        255 − (255 − c) × 0.8, truncated, is 255 − ⌈(255 − c) × 4 / 5⌉, which
        binary floating point gets wrong for c = 0. */
    juce::Colour lightened (juce::Colour colour)
    {
        const auto channel = [] (juce::uint8 c) { return static_cast<juce::uint8> (255 - ((255 - c) * 4 + 4) / 5); };

        return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), colour.getAlpha());
    }
}

LookAndFeelBase::LookAndFeelBase (Theme& themeToUse)
    : theme (&themeToUse),
      arrowEnabled (renderArrow (BinaryData::combobox_button_enabled_svg, BinaryData::combobox_button_enabled_svgSize)),
      arrowDisabled (renderArrow (BinaryData::combobox_button_disabled_svg, BinaryData::combobox_button_disabled_svgSize)),
      arrowPressed (renderArrow (BinaryData::combobox_button_selected_svg, BinaryData::combobox_button_selected_svgSize))
{
    setColour (juce::TextEditor::backgroundColourId, theme->getColour ("THEME_CONTROL_BACKGROUND_ENABLED"));
    setColour (juce::TextEditor::outlineColourId, theme->getColour ("THEME_CONTROL_BORDERCOLOR_ENABLED"));
    setColour (juce::TextEditor::textColourId, theme->getColour ("THEME_CONTROL_FONTCOLOR_ENABLED"));
    setColour (juce::ScrollBar::thumbColourId, theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_DISABLED"));
}

LookAndFeelBase::~LookAndFeelBase() = default;

void LookAndFeelBase::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                                     bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool)
{
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    const auto colour = scrollBar.findColour (juce::ScrollBar::thumbColourId);

    g.setColour (isMouseOver ? lightened (colour) : colour);
    g.fillRoundedRectangle (thumb.reduced (1).toFloat(), 2.0f);
}

int LookAndFeelBase::getDefaultScrollbarWidth()
{
    return 6;
}

void LookAndFeelBase::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    static const auto background = theme->getColour ("THEME_CONTROL_BACKGROUND_ENABLED");
    g.fillAll (background);
}

void LookAndFeelBase::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                         bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                         const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour*)
{
    struct Style
    {
        juce::Font font;
        juce::Font shortcutFont;
        juce::Colour inactiveText;
        juce::Colour text;
        juce::Colour highlightedText;
        juce::Colour highlight;
    };

    static const auto style = [this]
    {
        const auto font = theme->getFont ("THEME_FONT_DEFAULT");
        return Style { font,
                       font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f),
                       theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_DISABLED"),
                       theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED"),
                       theme->getColour ("THEME_FONTCOLOR_MAIN_DARK_ENABLED"),
                       theme->getColour ("THEME_COMBOBOX_BACKCOLOR_ENABLED") };
    }();

    const auto s = scale;

    if (isSeparator)
    {
        auto line = area.reduced (truncated (5.0f * s), 0);
        line.removeFromTop (roundEven ((float) line.getHeight() * 0.5f - 0.5f));
        g.setColour (style.inactiveText);
        g.fillRect (line.removeFromTop (truncated (s)));
        return;
    }

    auto r = area.reduced (truncated (s));

    if (! isActive)
    {
        g.setColour (style.inactiveText);
    }
    else if (isHighlighted)
    {
        g.setColour (style.highlight);
        g.fillRect (r);
        g.setColour (style.highlightedText);
    }
    else
    {
        g.setColour (style.text);
    }

    r.reduce (juce::jmin (truncated (5.0f * s), area.getWidth() / 20), 0);
    g.setFont (style.font);
    const auto iconArea = r.removeFromLeft (roundEven (style.font.getHeight()));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (roundEven (style.font.getHeight() * 0.5f));
    }
    else if (isTicked)
    {
        const auto diameter = 4.0f * s;
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (iconArea.toFloat().getCentre()));
    }

    if (hasSubMenu)
    {
        const auto a = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight (truncated (a)).getX();
        const auto c = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (x, c - a / 2.0f);
        arrow.lineTo (x + 0.6f * a, c);
        arrow.lineTo (x, c + a / 2.0f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (style.shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void LookAndFeelBase::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    static const auto font = [this]
    {
        auto underlined = theme->getFont ("THEME_FONT_DEFAULT");
        underlined.setUnderline (true);
        return underlined;
    }();
    static const auto colour = theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_DISABLED");

    g.setFont (font);
    g.setColour (colour);
    g.drawFittedText (sectionName, truncated ((float) area.getX() + 12.0f * scale), area.getY(),
                      truncated ((float) area.getWidth() - 16.0f * scale), truncated ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft, 1);
}

void LookAndFeelBase::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    static const auto face = theme->getColour ("THEME_CONTROL_BACKGROUND_ENABLED");
    static const auto border = theme->getColour ("THEME_CONTROL_BORDERCOLOR_ENABLED");
    static const auto text = theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED");
    static const auto pressedText = theme->getColour ("THEME_FONTCOLOR_MAIN_DARK_ENABLED");

    const auto enabled = box.isEnabled();
    const auto pressed = enabled && box.isMouseButtonDown (true);

    box.setColour (juce::ComboBox::textColourId, pressed ? pressedText : text);
    g.fillAll (pressed ? border : face);

    g.setColour (border);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);

    const auto side = juce::jmin (width, height);
    const auto& arrow = ! enabled ? arrowDisabled : pressed ? arrowPressed : arrowEnabled;
    g.drawImage (arrow, juce::Rectangle<float> ((float) (width - side), 0.0f, (float) side, (float) height),
                 juce::RectanglePlacement::doNotResize);
}

void LookAndFeelBase::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    static const auto text = theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED");
    static const auto pressedText = theme->getColour ("THEME_FONTCOLOR_MAIN_DARK_ENABLED");

    const auto width = box.getWidth();
    const auto height = box.getHeight();

    // The square at the right belongs to the arrow.
    label.setBounds (2, 2, juce::jmax (0, juce::jmin (width, width - height) - 4), juce::jmax (0, height - 4));
    label.setFont (theme->getFont ("THEME_FONT_DEFAULT"));
    label.setColour (juce::Label::textColourId, box.isMouseButtonDown (true) ? pressedText : text);
}

void LookAndFeelBase::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    static const auto colour = theme->getColour ("THEME_CONTROL_FONTCOLOR_ENABLED");
    static const auto font = theme->getFont ("THEME_FONT_DEFAULT");

    g.setColour (colour);
    g.setFont (font);
    g.drawFittedText (box.getTextWhenNothingSelected(), getLabelBorderSize (label).subtractedFrom (label.getBounds()),
                      label.getJustificationType(), 1, label.getMinimumHorizontalScale());
}

void LookAndFeelBase::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto enabled = label.isEnabled();

    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        auto colour = label.findColour (juce::Label::textColourId);

        // Dark text stays dark when disabled; everything else dims to the light grey.
        if (! enabled)
            colour = colour == theme->getColour ("THEME_FONTCOLOR_MAIN_DARK_ENABLED")
                         ? theme->getColour ("THEME_FONTCOLOR_MAIN_DARK_DISABLED")
                         : theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_DISABLED");

        g.setColour (colour);
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, truncated ((float) textArea.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    }
    else if (enabled)
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds().toFloat(), 1.0f);
}
