#pragma once

#include "UITab.h"

/** The last page: the outcome of the installation run, and its reason after a failure. */
class UITabFinish : public UITab
{
public:
    UITabFinish (const juce::String& componentName, Theme& theme, InstallSettings& settings, const juce::String& title,
                 const juce::String& description);
    ~UITabFinish() override;

    bool isValid() const override;

    /** Shows the outcome that the install record holds now. */
    void refresh() override;

private:
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextEditor> errorText;
    juce::Colour successColour;
    juce::Colour failureColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UITabFinish)
};
