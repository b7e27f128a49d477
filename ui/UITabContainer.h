#pragma once

#include "UITab.h"

#include <functional>
#include <memory>

/** Hosts the wizard's pages, owns them and shows one at a time. Only the
    current page is a child; the others stay alive, detached, with their state.
*/
class UITabContainer : public juce::Component, public UITab::Listener
{
public:
    UITabContainer (Theme& theme, InstallSettings& settings);
    ~UITabContainer() override;

    /** Runs after every switch and every change a page reports. */
    std::function<void()> onTabChanged;

    /** Takes the page over; it becomes a child only when shown. */
    void addTab (std::unique_ptr<UITab> tab, bool isInstallPage, bool isFinalPage);

    /** Makes the page at the index the current one, refreshing it first.
        Showing the current page again does nothing. */
    void showTab (int index);

    int getCurrentIndex() const noexcept { return currentIndex; }
    int getNumTabs() const noexcept { return tabs.size(); }

    /** Null when the index is out of range. */
    UITab* getTab (int index) const noexcept;

    void tabChanged (UITab* tab) override;
    void paint (juce::Graphics& g) override;

    /** The shared install record; the owner reads the outcome through it. */
    InstallSettings* getSettings() const noexcept { return settings; }

private:
    InstallSettings* settings;
    juce::Colour backgroundColour;
    juce::OwnedArray<UITab> tabs;
    int currentIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UITabContainer)
};
