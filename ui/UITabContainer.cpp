#include "UITabContainer.h"

#include "Theme.h"

UITabContainer::UITabContainer (Theme& themeToUse, InstallSettings& settingsToUse)
    : juce::Component ("uiTabContainer"), settings (&settingsToUse), backgroundColour (themeToUse.getColour ("THEME_BACKCOLOR_MAIN"))
{
}

UITabContainer::~UITabContainer()
{
    for (auto& tab : tabs)
    {
        tab->removeListener (this);
        tab.reset();
    }

    tabs.clear();
}

void UITabContainer::addTab (std::unique_ptr<UITab> tab, bool isInstallPage, bool isFinalPage)
{
    tab->isInstallPage = isInstallPage;
    tab->isFinalPage = isFinalPage;
    tab->addListener (this);
    tabs.push_back (std::move (tab));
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
    if (index < 0 || index >= getNumTabs())
        return nullptr;

    return tabs[static_cast<size_t> (index)].get();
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
