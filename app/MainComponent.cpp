#include "MainComponent.h"

#include "InstallingScope.h"
#include "environment/Log.h"
#include "install/InstallLocations.h"
#include "install/InstallationRun.h"
#include "platform/ProcessPolicies.h"
#include "platform/YesNoQuestion.h"
#include "resources/BinaryData.h"
#include "ui/InstallingFlag.h"
#include "ui/LookAndFeelBase.h"
#include "ui/Theme.h"
#include "ui/UIButton.h"
#include "ui/UITabContainer.h"
#include "ui/UITabEULA.h"
#include "ui/UITabFinish.h"
#include "ui/UITabOptions.h"

#include <mutex>

// No real address of the maker is known; the reserved .example domain can belong to no one.
const juce::String MainComponent::makerDomain ("quibor.example");
const juce::String MainComponent::makerWebsite ("https://" + MainComponent::makerDomain);

namespace
{
    std::unique_ptr<juce::Drawable> logoFrom (const char* svg, int size, juce::Rectangle<float> bounds)
    {
        const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (svg, size));

        if (xml == nullptr)
            return nullptr;

        auto logo = juce::Drawable::createFromSVG (*xml);

        if (logo != nullptr)
            logo->setTransformToFit (bounds, juce::RectanglePlacement::stretchToFit);

        return logo;
    }

    void quitApplication()
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }

    // Asked for before the log could be written: told now, once, and kept
    // with the other lines until the log folder is there.
    void logProcessPolicies()
    {
        static std::once_flag logged;
        std::call_once (logged,
                        []
                        {
                            for (const auto& note : ProcessPolicies::notes())
                                writeLog (note, "ProcessPolicies");
                        });
    }

    void drawLogo (juce::Graphics& g, const std::unique_ptr<juce::Drawable>& logo)
    {
        if (logo != nullptr)
            logo->draw (g, 1.0f);
    }

    /** Tab order in reading order (the page's controls, Back, Next, Cancel,
        the link), cycling, starting at the default button. */
    class WizardFocusTraverser : public juce::KeyboardFocusTraverser
    {
    public:
        explicit WizardFocusTraverser (const MainComponent& wizardToUse) : wizard (wizardToUse) {}

        juce::Component* getDefaultComponent (juce::Component* parent) override
        {
            if (auto* button = wizard.getDefaultButton())
                return button;

            return juce::KeyboardFocusTraverser::getDefaultComponent (parent);
        }

    private:
        const MainComponent& wizard;
    };
}

MainComponent::MainComponent()
{
    theme = std::make_unique<Theme>();
    theme->setDefaults();

    lookAndFeel = std::make_unique<LookAndFeelBase> (*theme);
    getLookAndFeel().setUsingNativeAlertWindows (true);
    setLookAndFeel (lookAndFeel.get());

    setSize (600, 480);
    initDefaults (settings);
    logProcessPolicies();

    bandColour = theme->getColour ("THEME_BACKCOLOR_ALTERNATIVE");
    dividerColour = theme->getColour ("THEME_DIVIDERCOLOR");
    lightTextColour = theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED");
    darkTextColour = theme->getColour ("THEME_FONTCOLOR_MAIN_DARK_ENABLED");

    createLogos();
    createLinkButton();

    cancelButton = std::make_unique<UIButton> ("uiCancel", *theme, "THEME_FONT_BUTTON");
    setupNavButton (*cancelButton, "Cancel", { getWidth() - 88, 452, 80, 20 });
    nextButton = std::make_unique<UIButton> ("uiNext", *theme, "THEME_FONT_BUTTON");
    setupNavButton (*nextButton, "Next", { getWidth() - 192, 452, 80, 20 });
    backButton = std::make_unique<UIButton> ("uiBack", *theme, "THEME_FONT_BUTTON");
    setupNavButton (*backButton, "Back", { getWidth() - 280, 452, 80, 20 });
    backButton->setEnabled (false);

    tabContainer = std::make_unique<UITabContainer> (*theme, settings);
    addAndMakeVisible (*tabContainer);
    tabContainer->setBounds (0, 84, 600, 360);
    createPages();

    if (tabContainer->getNumTabs() > 0)
        tabContainer->showTab (0);

    tabContainer->onTabChanged = [this] { updateButtons(); };
    updateButtons();
    setUpKeyboardAndReaders();
}

void MainComponent::setUpKeyboardAndReaders()
{
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    focusColour = theme->getColour ("THEME_FONTCOLOR_LINK");
    juce::Desktop::getInstance().addFocusChangeListener (this);

    int order = 0;

    for (auto* control : std::initializer_list<juce::Component*> { tabContainer.get(), backButton.get(), nextButton.get(),
                                                                   cancelButton.get(), linkButton.get() })
        control->setExplicitFocusOrder (++order);

    setTitle ("QUIBOR Installer");
    setDescription ("Current Version: " + installedVersionText() + ", New Version: " + settings.newVersion.toString());
}

MainComponent::~MainComponent()
{
    // Focus left on a child would be passed around among children already deleted.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    giveAwayKeyboardFocus();
    tabContainer->onTabChanged = nullptr;

    for (auto* button : { backButton.get(), nextButton.get(), cancelButton.get() })
        button->removeListener (this);

    backButton.reset();
    nextButton.reset();
    cancelButton.reset();
    tabContainer.reset();

    setLookAndFeel (nullptr);
    lookAndFeel.reset();
    theme.reset();
}

void MainComponent::createLogos()
{
    symbolLogo = logoFrom (BinaryData::logo_symbol_svg, BinaryData::logo_symbol_svgSize, { 10.0f, 10.0f, 22.0f, 22.0f });
    nameLogo = logoFrom (BinaryData::logo_name_svg, BinaryData::logo_name_svgSize, { 40.0f, 11.0f, 97.0f, 20.0f });
    companyLogo = logoFrom (BinaryData::logo_company_2_svg, BinaryData::logo_company_2_svgSize,
                            { static_cast<float> (getWidth() - 145), 10.0f, 133.0f, 27.0f });
}

void MainComponent::createLinkButton()
{
    linkButton = std::make_unique<juce::HyperlinkButton> ("uiLinkButton", juce::URL (makerWebsite));
    addAndMakeVisible (*linkButton);
    linkButton->setBounds (8, 452, 150, 20);
    linkButton->setButtonText (makerWebsite);
    linkButton->setFont (theme->getFont ("THEME_FONT_DEFAULT_CAPTION"), true, juce::Justification::centred);
    linkButton->setColour (juce::HyperlinkButton::textColourId, theme->getColour ("THEME_FONTCOLOR_LINK"));
}

void MainComponent::setupNavButton (UIButton& button, const juce::String& text, juce::Rectangle<int> bounds)
{
    button.setVisible (true);
    addChildComponent (button, -1);
    button.setBounds (bounds);
    button.applyStandardStyling();
    button.setText (text);
    button.addListener (this);
}

void MainComponent::createPages()
{
    tabContainer->addTab (std::make_unique<UITabEULA> ("UITabEULA", *theme, settings, "End User License Agrement", "This is the EULA tab."),
                          false, false);
    auto options =
        std::make_unique<UITabOptions> ("UITabOptions", *theme, settings, "Installationoptions", "This is the install options tab.");
    options->onQuitRequested = [] { quitApplication(); };
    tabContainer->addTab (std::move (options), true, false);
    tabContainer->addTab (std::make_unique<UITabFinish> ("UITabFinish", *theme, settings, "Finish", "This is the install tab."), false,
                          true);
}

bool MainComponent::isOnInstalledFinalPage() const
{
    const auto* page = tabContainer->getTab (tabContainer->getCurrentIndex());
    return page != nullptr && page->isFinalPage && settings.installSucceeded;
}

void MainComponent::updateButtons()
{
    const auto index = tabContainer->getCurrentIndex();
    const auto* page = tabContainer->getTab (index);
    const auto installedFinalPage = isOnInstalledFinalPage();
    const auto backAndNextVisible = index < 1 || ! installedFinalPage;

    backButton->setVisible (backAndNextVisible);
    backButton->setEnabled (index >= 1 && ! installedFinalPage);
    backButton->setText ("Back");

    nextButton->setVisible (backAndNextVisible);
    nextButton->setEnabled (page != nullptr && page->isValid() && ! page->isFinalPage);
    nextButton->setText (page != nullptr && page->isInstallPage ? "Install" : "Next");

    cancelButton->setVisible (true);
    cancelButton->setEnabled (true);
    cancelButton->setText (installedFinalPage ? "Finish" : "Cancel");

    // JUCE lets go of the focus of a button that it disables or hides; the
    // keys would then reach nothing. The default button takes it instead.
    if (isShowing() && juce::Component::getCurrentlyFocusedComponent() == nullptr)
        grabKeyboardFocus();
}

void MainComponent::buttonClicked (juce::Button* button)
{
    // A click that waited while the files were written is dropped, not acted on afterwards.
    if (isInstalling)
        return;

    if (button == backButton.get())
        tabContainer->showTab (tabContainer->getCurrentIndex() - 1);
    else if (button == nextButton.get())
        goForward();
    else if (button == cancelButton.get())
        askBeforeLeaving();
}

bool MainComponent::everyPageIsValid() const
{
    for (int index = 0; index < tabContainer->getNumTabs(); ++index)
        if (! tabContainer->getTab (index)->isValid())
            return false;

    return true;
}

void MainComponent::goForward()
{
    const auto index = tabContainer->getCurrentIndex();
    const auto* page = tabContainer->getTab (index);

    // Every page counts, the current one among them.
    if (page != nullptr && page->isInstallPage && everyPageIsValid())
    {
        runInstallation (settings, InstallingScope::around);

        // Whoever started the installer, a script included, learns the outcome.
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->setApplicationReturnValue (settings.installSucceeded ? 0 : 1);
    }

    if (index >= 0 && index <= tabContainer->getNumTabs() - 2 && page != nullptr && page->isValid())
        tabContainer->showTab (index + 1);
}

void MainComponent::askBeforeLeaving()
{
    if (settings.installSucceeded)
    {
        quitApplication();
        return;
    }

    askYesNo ("QUIBOR Installer", "Exit setup without installation?",
              [] (bool leave)
              {
                  if (leave)
                      quitApplication();
              });
}

juce::String MainComponent::installedVersionText() const
{
    return settings.installedVersion.isEmpty() ? juce::String ("N/A") : settings.installedVersion.toString();
}

juce::Button* MainComponent::getDefaultButton() const
{
    if (nextButton->isVisible() && nextButton->isEnabled())
        return nextButton.get();

    if (isOnInstalledFinalPage())
        return cancelButton.get();

    return nullptr;
}

std::unique_ptr<juce::ComponentTraverser> MainComponent::createKeyboardFocusTraverser()
{
    return std::make_unique<WizardFocusTraverser> (*this);
}

// Keys that the focused control leaves alone: Enter presses the default
// button, Escape is Cancel, Space presses the focused button, and the rest
// goes to the page (the licence scrolls). A button is pressed as a click
// presses it, after the key has been handled in full, so that no question
// opens in the middle of a key's handling.
bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        cancelButton->triggerClick();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (auto* button = getDefaultButton())
            button->triggerClick();

        return true;
    }

    // The window moves the focus on Tab; from then on the focus is drawn.
    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        showsFocus = true;
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::spaceKey))
    {
        if (auto* button = dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent()))
            if (isParentOf (button) && button->isEnabled())
                button->triggerClick();

        return true;
    }

    if (auto* page = tabContainer->getTab (tabContainer->getCurrentIndex()))
        return page->keyPressed (key);

    return false;
}

void MainComponent::globalFocusChanged (juce::Component*)
{
    if (showsFocus)
        repaint();
}

void MainComponent::paintOverChildren (juce::Graphics& g)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (! showsFocus || focused == nullptr || ! isParentOf (focused) || ! focused->isShowing())
        return;

    g.setColour (focusColour);
    g.drawRect (getLocalArea (focused, focused->getLocalBounds()).expanded (2), 1);
}

void MainComponent::resized()
{
}

void MainComponent::paint (juce::Graphics& g)
{
    paintBands (g);
    drawLogo (g, symbolLogo);
    drawLogo (g, nameLogo);
    drawLogo (g, companyLogo);
    paintVersions (g);
    paintBadge (g);
    paintDomain (g);
}

void MainComponent::paintBands (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto footer = juce::jmin (height, 36);

    g.setColour (bandColour);
    g.fillRect (0, 0, width, juce::jmin (height, 84));
    g.fillRect (0, height - footer, width, footer);

    if (width > 0)
    {
        g.setColour (dividerColour);
        g.fillRect (juce::Rectangle<float> (0.0f, static_cast<float> (height - footer + 1), static_cast<float> (width), 1.0f));
        g.fillRect (juce::Rectangle<float> (0.0f, 83.0f, static_cast<float> (width), 1.0f));
    }
}

void MainComponent::paintVersions (juce::Graphics& g)
{
    const auto& plain = theme->getFont ("THEME_FONT_HEADER");
    const auto& bold = theme->getFont ("THEME_FONT_HEADER_BOLD");

    g.setColour (lightTextColour);

    const auto line =
        [&g] (const juce::Font& font, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification)
    {
        g.setFont (font);
        g.drawText (text, area, justification, false);
    };

    line (plain, "Current Version:", { 10.0f, 38.0f, 95.0f, 20.0f }, juce::Justification::centredRight);
    line (bold, installedVersionText(), { 110.0f, 38.0f, 100.0f, 20.0f }, juce::Justification::centredLeft);
    line (plain, "New Version:", { 10.0f, 58.0f, 95.0f, 20.0f }, juce::Justification::centredRight);
    line (bold, settings.newVersion.toString(), { 110.0f, 58.0f, 100.0f, 20.0f }, juce::Justification::centredLeft);
}

void MainComponent::paintBadge (juce::Graphics& g)
{
    if (! badgeColour.has_value())
    {
        badgeColour = theme->getColour ("THEME_COMBOBOX_BACKCOLOR_ENABLED");
        badgeFont = theme->getFont ("THEME_FONT_HEADER_BOLD").withHeight (18.0f);
    }

    const juce::Rectangle<int> badge (255, 14, juce::jmax (0, getWidth() - 510), juce::jmax (0, juce::jmin (getHeight(), 50) - 28));

    g.setColour (*badgeColour);
    g.fillRoundedRectangle (badge.toFloat(), 2.0f);
    g.setColour (darkTextColour);
    g.setFont (*badgeFont);
    g.drawText ("Installer", badge, juce::Justification::centred, true);
}

void MainComponent::paintDomain (juce::Graphics& g)
{
    auto font = theme->getFont ("THEME_FONT_HEADER_BOLD");
    font.setStyleFlags (juce::Font::bold | juce::Font::italic);

    g.setColour (lightTextColour);
    g.setFont (font.withHeight (16.5f));
    g.drawText (makerDomain, juce::Rectangle<float> (static_cast<float> (getWidth() - 145), 42.0f, 140.0f, 16.0f),
                juce::Justification::centredLeft, false);
}
