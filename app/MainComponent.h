#pragma once

#include "install/InstallSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class LookAndFeelBase;
class Theme;
class UIButton;
class UITabContainer;

/** The whole content of the main window and the wizard's controller: the
    header, the pages, the navigation buttons and the installation.
*/
class MainComponent : public juce::Component, public juce::Button::Listener, private juce::FocusChangeListener
{
public:
    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    /** The button that Enter presses when no button has the focus: Next or
        Install, else Finish; none while neither can be pressed. */
    juce::Button* getDefaultButton() const;

    /** Brings Back, Next and Cancel in line with the current page. */
    void updateButtons();

    static const juce::String makerDomain;
    static const juce::String makerWebsite;

private:
    void createLogos();
    void createLinkButton();
    void setupNavButton (UIButton& button, const juce::String& text, juce::Rectangle<int> bounds);
    void createPages();
    void goForward();
    void askBeforeLeaving();
    bool everyPageIsValid() const;
    bool isOnInstalledFinalPage() const;
    juce::String installedVersionText() const;
    void setUpKeyboardAndReaders();
    void globalFocusChanged (juce::Component* focusedComponent) override;

    void paintBands (juce::Graphics& g);
    void paintVersions (juce::Graphics& g);
    void paintBadge (juce::Graphics& g);
    void paintDomain (juce::Graphics& g);

    std::unique_ptr<UITabContainer> tabContainer;
    std::unique_ptr<UIButton> backButton;
    std::unique_ptr<UIButton> nextButton;
    std::unique_ptr<UIButton> cancelButton;
    std::unique_ptr<juce::HyperlinkButton> linkButton;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<LookAndFeelBase> lookAndFeel;
    std::unique_ptr<juce::Drawable> symbolLogo;
    std::unique_ptr<juce::Drawable> nameLogo;
    std::unique_ptr<juce::Drawable> companyLogo;
    InstallSettings settings;
    juce::Colour bandColour;
    juce::Colour dividerColour;
    juce::Colour lightTextColour;
    juce::Colour darkTextColour;

    // Looked up at the first paint and kept from then on.
    std::optional<juce::Colour> badgeColour;
    std::optional<juce::Font> badgeFont;

    // As on Windows, the focus is drawn once the keyboard has moved it.
    bool showsFocus = false;
    juce::Colour focusColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
