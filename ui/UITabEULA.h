#pragma once

#include "UITab.h"

/** The first page: the end-user licence agreement in a scrollable text box.
    It asks for nothing, so it is always valid.
*/
class UITabEULA : public UITab
{
public:
    UITabEULA (const juce::String& componentName, Theme& theme, InstallSettings& settings, const juce::String& title,
               const juce::String& description);
    ~UITabEULA() override;

    bool isValid() const override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    std::unique_ptr<juce::TextEditor> licenseText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UITabEULA)
};
