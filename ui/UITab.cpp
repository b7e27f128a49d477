#include "UITab.h"

#include "Theme.h"

UITab::UITab (const juce::String& name, Theme& themeToUse, InstallSettings& settingsToUse, const juce::String& titleToShow,
              const juce::String& descriptionToKeep)
    : juce::Component (name), theme (&themeToUse), settings (&settingsToUse), title (titleToShow), description (descriptionToKeep),
      titleColour (themeToUse.getColour ("THEME_FONTCOLOR_TABTITLE"))
{
    // Painted, so a screen reader learns them only from here.
    setTitle (title);
    setDescription (description);
}

UITab::~UITab() = default;

std::unique_ptr<juce::AccessibilityHandler> UITab::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}

void UITab::showReadOnly (juce::TextEditor& field, const juce::String& accessibleTitle)
{
    // What a field shows is what the installation uses: nothing may be typed,
    // pasted or cut into it, while copying and selecting still work.
    field.setReadOnly (true);
    field.setCaretVisible (false);
    field.setTitle (accessibleTitle);
}

void UITab::announce (const juce::String& text)
{
    juce::AccessibilityHandler::postAnnouncement (text, juce::AccessibilityHandler::AnnouncementPriority::high);
}

void UITab::refresh()
{
    repaint();
}

void UITab::paint (juce::Graphics& g)
{
    g.setFont (theme->getFont ("THEME_FONT_TABTITLE"));
    g.setColour (titleColour);
    g.drawText (title, juce::Rectangle<float> (12.0f, 12.0f, 576.0f, 20.0f), juce::Justification::centred, false);
}

void UITab::addListener (Listener* listener)
{
    listeners.add (listener);
}

void UITab::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

// The list keeps the address of its local iterator only while the call runs;
// gcc 12 takes that for a dangling pointer.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")

void UITab::notifyTabChanged()
{
    listeners.call ([this] (Listener& listener) { listener.tabChanged (this); });
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
