#include "UITab.h"

#include "Theme.h"

UITab::UITab (const juce::String& componentName, Theme& themeToUse, InstallSettings& settingsToUse,
              const juce::String& titleToShow, const juce::String& descriptionToKeep)
    : juce::Component (componentName),
      theme (&themeToUse),
      settings (&settingsToUse),
      title (titleToShow),
      description (descriptionToKeep),
      titleColour (themeToUse.getColour ("THEME_FONTCOLOR_TABTITLE"))
{
}

UITab::~UITab() = default;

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
