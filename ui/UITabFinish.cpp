#include "UITabFinish.h"

#include "Theme.h"
#include "install/InstallSettings.h"

UITabFinish::UITabFinish (const juce::String& name, Theme& themeToUse, InstallSettings& settingsToUse, const juce::String& pageTitle,
                          const juce::String& pageDescription)
    : UITab (name, themeToUse, settingsToUse, pageTitle, pageDescription), messageLabel (std::make_unique<juce::Label> ("uiMessage")),
      errorText (std::make_unique<juce::TextEditor> ("uiInstallMessage")), successColour (theme->getColour ("THEME_FONTCOLOR_WRITEACCESS")),
      failureColour (theme->getColour ("THEME_FONTCOLOR_NOWRITEACCESS"))
{
    messageLabel->setBounds (12, 70, 576, 22);
    messageLabel->setFont (theme->getFont ("THEME_FONT_DEFAULT"));
    messageLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*messageLabel);

    errorText->setBounds (12, 112, 576, 120);
    errorText->setFont (theme->getFont ("THEME_FONT_DEFAULT_CAPTION").withHeight (14.0f));
    errorText->setMultiLine (true);
    errorText->setScrollbarsShown (true);
    errorText->setWantsKeyboardFocus (false);
    showReadOnly (*errorText, "Reason");
    addChildComponent (*errorText);
}

UITabFinish::~UITabFinish() = default;

bool UITabFinish::isValid() const
{
    return true;
}

void UITabFinish::refresh()
{
    if (settings->installSucceeded)
    {
        messageLabel->setColour (juce::Label::textColourId, successColour);
        messageLabel->setText ("QUIBOR was successfully installed on this  computer!", juce::sendNotification);
        errorText->setVisible (false);
        errorText->setText ({}, true);
    }
    else
    {
        messageLabel->setColour (juce::Label::textColourId, failureColour);
        messageLabel->setText ("QUIBOR couldn't be installed due to the following error:", juce::sendNotification);
        errorText->setVisible (true);
        errorText->setText (settings->errorMessage, true);
    }

    announce (settings->installSucceeded ? messageLabel->getText() : messageLabel->getText() + "\n" + settings->errorMessage);
}
