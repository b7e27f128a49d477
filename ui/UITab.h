#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Theme;
struct InstallSettings;

/** One page of the wizard: a title band over a content area, laid out for
    600 × 360. Pages read and write the shared install record directly.
*/
class UITab : public juce::Component
{
public:
    /** Told after the state of a page changed. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tabChanged (UITab* tab) = 0;
    };

    UITab (const juce::String& componentName, Theme& theme, InstallSettings& settings, const juce::String& title,
           const juce::String& description);
    ~UITab() override;

    /** The page's input is complete and the wizard may go past it. */
    virtual bool isValid() const = 0;

    /** Runs just before the page becomes the current page. */
    virtual void refresh();

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Adding a listener twice registers it once. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getDescription() const noexcept { return description; }

    /** Set by the container when the page is added. */
    bool isInstallPage = false;
    bool isFinalPage = false;

protected:
    /** Tells every listener, the last registered first. */
    void notifyTabChanged();

    /** Makes a text box show only what the page puts there, under the title
        a screen reader reads for it. */
    static void showReadOnly (juce::TextEditor& field, const juce::String& accessibleTitle);

    /** Has a screen reader speak a change that appeared on the page. */
    static void announce (const juce::String& text);

    Theme* theme;
    InstallSettings* settings;

private:
    juce::String title;
    juce::String description;
    juce::ListenerList<Listener> listeners;
    juce::Colour titleColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UITab)
};
