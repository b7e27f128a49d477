#include "UITabEULA.h"

#include "Theme.h"
#include "resources/BinaryData.h"

UITabEULA::UITabEULA (const juce::String& name, Theme& themeToUse, InstallSettings& settingsToUse, const juce::String& pageTitle,
                      const juce::String& pageDescription)
    : UITab (name, themeToUse, settingsToUse, pageTitle, pageDescription),
      licenseText (std::make_unique<juce::TextEditor> ("uiLicenseText"))
{
    addAndMakeVisible (*licenseText);
    licenseText->setBounds (12, 50, 576, 298);
    licenseText->setMultiLine (true);
    licenseText->setScrollbarsShown (true);
    licenseText->setWantsKeyboardFocus (false);
    showReadOnly (*licenseText, pageTitle);
    licenseText->setFont (theme->getFont ("THEME_FONT_DEFAULT_CAPTION").withHeight (14.0f));

    juce::MemoryInputStream licence (BinaryData::license_txt, static_cast<size_t> (BinaryData::license_txtSize), false);
    licenseText->setText (licence.readEntireStreamAsString(), true);
    licenseText->scrollDown();
}

UITabEULA::~UITabEULA() = default;

bool UITabEULA::isValid() const
{
    return true;
}

// The text box never takes the keyboard focus, so the wizard hands the scroll
// keys to the page, and the page to the text box's scroll bars.
bool UITabEULA::keyPressed (const juce::KeyPress& key)
{
    for (auto* child : licenseText->getChildren())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
            return viewport->keyPressed (key);

    return false;
}
