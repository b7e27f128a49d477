#pragma once

#include "UIButton.h"
#include "UITab.h"

#include <functional>

/** The install page: where the plug-in, the device and the data go. The Max
    folder can be chosen, and must be one the desktop user may add files to;
    both component folders are checked, and the page is valid while both pass.
    When the proposed Max folder lies in the administrator's documents rather
    than the desktop user's, the page says so beneath the check.
*/
class UITabOptions : public UITab
{
public:
    UITabOptions (const juce::String& componentName, Theme& theme, InstallSettings& settings, const juce::String& title,
                  const juce::String& description);
    ~UITabOptions() override;

    void paint (juce::Graphics& g) override;
    bool isValid() const override;

    void validateVst3Path();
    void validateMaxPath();
    void updateDataLocation();

    /** Opens the native folder chooser; a chosen existing folder replaces the
        editor's text, and the follow-up runs however the chooser closed.
    */
    void chooseFolder (const juce::String& currentPath, juce::TextEditor& target, const juce::String& chooserTitle,
                       const juce::File& fallbackFolder, std::function<void()> followUp);

    /** Called when the user would rather keep the newer version that is
        installed: the program should end. The page never ends it itself;
        whoever owns the page does.
    */
    std::function<void()> onQuitRequested;

private:
    void layoutDescription();
    void layoutChildren();
    void setUpCaption (juce::Label& caption, const juce::String& text);
    void setUpPathEditor (juce::TextEditor& editor, const juce::String& text, const juce::String& accessibleTitle);
    void setUpInfoLabel (juce::Label& info);
    void setUpFolderOwnerLabel();
    void setUpWriteAccessLabel (juce::Label& label);
    void setUpChooserButton();
    void setUpDataLocationBox();
    void showCheckResult (bool valid, juce::Label& writeAccessLabel, juce::Label& info, const juce::String& failureText);
    void checkInstalledVersion (int dataLocationId);
    void askToOverwriteNewerVersion();
    void overwriteAnswered (bool overwrite);

    std::unique_ptr<UIButton> maxPathChooser;
    std::unique_ptr<juce::TextEditor> pluginPathEditor;
    std::unique_ptr<juce::TextEditor> maxPathEditor;
    std::unique_ptr<juce::TextEditor> dataPathEditor;
    std::unique_ptr<juce::ComboBox> dataLocationBox;
    std::unique_ptr<juce::Label> maxWriteAccessLabel;
    std::unique_ptr<juce::Label> pluginWriteAccessLabel;
    std::unique_ptr<juce::Label> dataWriteAccessLabel;
    std::unique_ptr<juce::Label> pluginCaption;
    std::unique_ptr<juce::Label> maxCaption;
    std::unique_ptr<juce::Label> dataCaption;
    std::unique_ptr<juce::Label> pluginInfo;
    std::unique_ptr<juce::Label> maxInfo;
    std::unique_ptr<juce::Label> maxFolderOwner;
    std::unique_ptr<juce::FileChooser> folderChooser;
    juce::String description;
    juce::TextLayout descriptionLayout;
    bool overwriteQuestionPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UITabOptions)
};
