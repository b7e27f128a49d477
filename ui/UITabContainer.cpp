#include "UITabContainer.h"

#include "Theme.h"

UITabContainer::UITabContainer (Theme& themeToUse, InstallSettings& settingsToUse)
    : juce::Component ("uiTabContainer"), settings (&settingsToUse), backgroundColour (themeToUse.getColour ("THEME_BACKCOLOR_MAIN"))
{
}

UITabContainer::~UITabContainer()
{
    for (int i = 0; i < tabs.size(); ++i)
    {
        tabs.getUnchecked (i)->removeListener (this);
        tabs.set (i, nullptr);
    }

    tabs.clear();
}

void UITabContainer::addTab (std::unique_ptr<UITab> tab, bool isInstallPage, bool isFinalPage)
{
    tab->isInstallPage = isInstallPage;
    tab->isFinalPage = isFinalPage;
    tab->addListener (this);
    tabs.add (std::move (tab));
}

void UITabContainer::showTab (int index)
{
    auto* next = getTab (index);

    if (index == currentIndex || next == nullptr)
        return;

    if (auto* current = getTab (currentIndex); current != nullptr && current->getParentComponent() == this)
        removeChildComponent (current);

    next->setBounds (getLocalBounds());
    next->refresh();
    next->setVisible (true);
    addChildComponent (next, -1);
    currentIndex = index;

    if (onTabChanged)
        onTabChanged();
}

UITab* UITabContainer::getTab (int index) const noexcept
{
    // The array checks the index: null when out of range.
    return tabs[index];
}

void UITabContainer::tabChanged (UITab*)
{
    if (onTabChanged)
        onTabChanged();
}

void UITabContainer::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}
