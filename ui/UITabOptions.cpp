#include "UITabOptions.h"

#include "InstallingFlag.h"
#include "Theme.h"
#include "install/InstallLocations.h"
#include "install/InstallSettings.h"
#include "platform/FolderAccess.h"
#include "platform/WhoseFolders.h"
#include "platform/YesNoQuestion.h"

namespace
{
    constexpr int contentX = 12;
    constexpr int contentY = 50;
    constexpr int contentWidth = 576;
    constexpr int contentHeight = 298;

    int descriptionBandHeight (const juce::TextLayout& layout)
    {
        return juce::jmin (contentHeight, static_cast<int> (layout.getHeight() + 20.0f));
    }

    // The folder is in the editor beside the text, which has one line.
    juce::String maxPathFailure (const juce::String& path)
    {
        if (! isExistingFolder (path))
            return "Invalid Max for Live Midi Effect path!";

        if (! FolderAccess::desktopUserMayWrite (juce::File (path)))
            return "You may not add files here: choose a folder of your own, such as one in Documents.";

        return {};
    }
}

UITabOptions::UITabOptions (const juce::String& name, Theme& themeToUse, InstallSettings& settingsToUse, const juce::String& pageTitle,
                            const juce::String& pageDescription)
    : UITab (name, themeToUse, settingsToUse, pageTitle, pageDescription),
      maxPathChooser (std::make_unique<UIButton> ("uiMaxPathChooser", themeToUse, "THEME_FONT_DEFAULT")),
      pluginPathEditor (std::make_unique<juce::TextEditor> ("uiPluginPath")),
      maxPathEditor (std::make_unique<juce::TextEditor> ("uiMaxPath")), dataPathEditor (std::make_unique<juce::TextEditor> ("uiDataPath")),
      dataLocationBox (std::make_unique<juce::ComboBox> ("uiDataLocation")),
      maxWriteAccessLabel (std::make_unique<juce::Label> ("uiWriteAccessMaxPath")),
      pluginWriteAccessLabel (std::make_unique<juce::Label> ("uiWriteAccessPluginPath")),
      dataWriteAccessLabel (std::make_unique<juce::Label> ("uiWriteAccessDataPath")),
      pluginCaption (std::make_unique<juce::Label> ("uiCaptionPlugin")), maxCaption (std::make_unique<juce::Label> ("uiCaptionMax")),
      dataCaption (std::make_unique<juce::Label> ("uiCaptionData")), pluginInfo (std::make_unique<juce::Label> ("uiPluginInfo")),
      maxInfo (std::make_unique<juce::Label> ("uiMaxInfo")), maxFolderOwner (std::make_unique<juce::Label> ("uiMaxFolderOwner")),
      description ("QUIBOR consists of two components - a MaxForLive midi effect device and a VST3 plugin. "
                   "Please choose the correspondings paths if they havn't already been correctly assigned.")
{
    layoutDescription();
    setUpFolderOwnerLabel();
    layoutChildren();
    setDescription (description);

    setUpCaption (*pluginCaption, "VST3 Folder (leave as is to make sure Quibor can find/load its editor):");
    setUpCaption (*maxCaption, "Path to Max for Live Midi Effects:");
    setUpCaption (*dataCaption, "Data Location:");

    setUpPathEditor (*pluginPathEditor, settings->vst3Path, "VST3 folder");
    setUpPathEditor (*maxPathEditor, settings->maxPath, "Max for Live Midi Effects folder");
    setUpPathEditor (*dataPathEditor, settings->dataPath, "Data location folder");

    setUpInfoLabel (*pluginInfo);
    setUpInfoLabel (*maxInfo);

    setUpWriteAccessLabel (*maxWriteAccessLabel);
    setUpWriteAccessLabel (*pluginWriteAccessLabel);
    setUpWriteAccessLabel (*dataWriteAccessLabel);

    setUpChooserButton();
    setUpDataLocationBox();

    validateVst3Path();
    validateMaxPath();
    updateDataLocation();
}

UITabOptions::~UITabOptions() = default;

void UITabOptions::layoutDescription()
{
    juce::AttributedString text;
    text.append (description, theme->getFont ("THEME_FONT_DEFAULT_CAPTION"), theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED"));
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (0.0f);
    text.setReadingDirection (juce::AttributedString::natural);

    descriptionLayout.createLayout (text, static_cast<float> (contentWidth));
}

void UITabOptions::layoutChildren()
{
    // Each cut takes the asked size or what is left, so a tall description
    // squeezes the lower rows down to nothing.
    juce::Rectangle<int> area (contentX, contentY, contentWidth, contentHeight);
    area.removeFromTop (descriptionBandHeight (descriptionLayout));

    const auto placeRow = [&area] (juce::Component& first, int firstWidth, int gapBefore, juce::Component* middle, int middleWidth,
                                   int gapAfter, juce::Component& last)
    {
        auto row = area.removeFromTop (22);
        first.setBounds (row.removeFromLeft (firstWidth));
        row.removeFromLeft (gapBefore);
        const auto middleSlot = row.removeFromLeft (middleWidth);

        if (middle != nullptr)
            middle->setBounds (middleSlot);

        row.removeFromLeft (gapAfter);
        last.setBounds (row.removeFromLeft (84));
    };

    pluginCaption->setBounds (area.removeFromTop (22));
    placeRow (*pluginPathEditor, 520, 5, nullptr, 24, 10, *pluginWriteAccessLabel);
    pluginInfo->setBounds (area.removeFromTop (18));
    area.removeFromTop (8);

    maxCaption->setBounds (area.removeFromTop (22));
    placeRow (*maxPathEditor, 520, 5, maxPathChooser.get(), 24, 10, *maxWriteAccessLabel);
    maxInfo->setBounds (area.removeFromTop (18));

    // Room only for a fall-back, so that the page looks as it always did
    // when the folders are the desktop user's.
    if (maxFolderOwner->isVisible())
        maxFolderOwner->setBounds (area.removeFromTop (54));

    area.removeFromTop (8);

    dataCaption->setBounds (area.removeFromTop (22));
    placeRow (*dataLocationBox, 80, 10, dataPathEditor.get(), 460, 10, *dataWriteAccessLabel);
}

void UITabOptions::setUpCaption (juce::Label& caption, const juce::String& text)
{
    caption.setColour (juce::Label::textColourId, theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED"));
    caption.setFont (theme->getFont ("THEME_FONT_DEFAULT_CAPTION"));
    caption.setText (text, juce::sendNotification);
    caption.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (caption);
}

void UITabOptions::setUpPathEditor (juce::TextEditor& editor, const juce::String& text, const juce::String& accessibleTitle)
{
    editor.setWantsKeyboardFocus (false);
    showReadOnly (editor, accessibleTitle);
    editor.setColour (juce::TextEditor::backgroundColourId, theme->getColour ("THEME_CONTROL_BACKGROUND_ENABLED"));
    editor.setColour (juce::TextEditor::outlineColourId, theme->getColour ("THEME_CONTROL_BORDERCOLOR_ENABLED"));
    editor.setColour (juce::TextEditor::textColourId, theme->getColour ("THEME_CONTROL_FONTCOLOR_ENABLED"));
    editor.setFont (theme->getFont ("THEME_FONT_DEFAULT"));
    editor.setMultiLine (false);
    editor.setText (text, true);
    addAndMakeVisible (editor);
}

void UITabOptions::setUpInfoLabel (juce::Label& info)
{
    info.setText ({}, juce::dontSendNotification);
    info.setColour (juce::Label::textColourId, theme->getColour ("THEME_FONTCOLOR_NOWRITEACCESS"));
    info.setFont (theme->getFont ("THEME_FONT_DEFAULT"));
    info.setJustificationType (juce::Justification::bottomLeft);
    addAndMakeVisible (info);
}

// The label's text is also what a screen reader reads out for it.
void UITabOptions::setUpFolderOwnerLabel()
{
    const auto fallback = WhoseFolders::documentsFallback();
    maxFolderOwner->setText (fallback, juce::dontSendNotification);
    maxFolderOwner->setColour (juce::Label::textColourId, theme->getColour ("THEME_FONTCOLOR_MAIN_LIGHT_ENABLED"));
    maxFolderOwner->setFont (theme->getFont ("THEME_FONT_SMALL"));
    maxFolderOwner->setJustificationType (juce::Justification::topLeft);
    maxFolderOwner->setMinimumHorizontalScale (1.0f);
    addChildComponent (*maxFolderOwner);
    maxFolderOwner->setVisible (fallback.isNotEmpty());
}

void UITabOptions::setUpWriteAccessLabel (juce::Label& label)
{
    label.setText ({}, juce::dontSendNotification);
    label.setFont (theme->getFont ("THEME_FONT_DEFAULT"));
    label.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (label);
}

void UITabOptions::setUpChooserButton()
{
    maxPathChooser->applyStandardStyling();
    maxPathChooser->setText ("...");
    maxPathChooser->setTitle (juce::String::fromUTF8 ("Choose Max for Live folder\u2026"));
    maxPathChooser->onClick = [this]
    {
        if (isInstalling)
            return;

        chooseFolder (maxPathEditor->getText(), *maxPathEditor, "Max Midi Effect Folder", abletonUserLibrary(),
                      [this] { validateMaxPath(); });
    };
    addAndMakeVisible (*maxPathChooser);
}

void UITabOptions::setUpDataLocationBox()
{
    dataLocationBox->addItem ("Common", 1);
    dataLocationBox->addItem ("User", 2);
    dataLocationBox->setSelectedId (settings->dataLocation, juce::sendNotificationAsync);
    dataLocationBox->onChange = [this] { updateDataLocation(); };
    dataLocationBox->setEnabled (false);
    // A screen reader reads a combo box by its chosen item; the caption goes
    // with it as its description.
    dataLocationBox->setDescription ("Data location");
    addAndMakeVisible (*dataLocationBox);
}

void UITabOptions::paint (juce::Graphics& g)
{
    UITab::paint (g);

    const auto height = juce::jmin (contentHeight, static_cast<int> (descriptionLayout.getHeight()));
    descriptionLayout.draw (g, juce::Rectangle<int> (contentX, contentY, contentWidth, height).toFloat());
}

bool UITabOptions::isValid() const
{
    return settings->vst3PathValid && settings->maxPathValid;
}

void UITabOptions::showCheckResult (bool valid, juce::Label& writeAccessLabel, juce::Label& info, const juce::String& failureText)
{
    writeAccessLabel.setText ({}, juce::dontSendNotification);
    writeAccessLabel.setVisible (false);

    if (! valid)
        info.setText (failureText, juce::sendNotification);

    if (! valid && isShowing())
        announce (failureText);

    info.setVisible (! valid);
    notifyTabChanged();
}

void UITabOptions::validateVst3Path()
{
    settings->vst3Path = pluginPathEditor->getText();
    settings->vst3PathValid = hasVst3InPath (settings->vst3Path);
    showCheckResult (settings->vst3PathValid, *pluginWriteAccessLabel, *pluginInfo, "No valid VST3 path!");
}

void UITabOptions::validateMaxPath()
{
    settings->maxPath = maxPathEditor->getText();
    const auto failure = maxPathFailure (settings->maxPath);
    settings->maxPathValid = failure.isEmpty();
    showCheckResult (settings->maxPathValid, *maxWriteAccessLabel, *maxInfo, failure);
}

void UITabOptions::updateDataLocation()
{
    settings->dataPath = dataPathEditor->getText();
    checkInstalledVersion (dataLocationBox->getSelectedId());
}

void UITabOptions::checkInstalledVersion (int dataLocationId)
{
    settings->installedVersion = dataLocationId == 1 ? settings->installedVersionCommon : settings->installedVersionUser;

    if (settings->installedVersion.isEmpty() || ! (settings->installedVersion > settings->newVersion))
    {
        settings->overwriteConfirmed = true;
        return;
    }

    if (settings->overwriteConfirmed || overwriteQuestionPending)
        return;

    // The page is built before the window is shown; the question waits for the message loop.
    overwriteQuestionPending = true;
    juce::MessageManager::callAsync (
        [page = juce::Component::SafePointer<UITabOptions> (this)]
        {
            if (page != nullptr)
                page->askToOverwriteNewerVersion();
        });
}

void UITabOptions::askToOverwriteNewerVersion()
{
    const auto message = "The Version you want to install is older than the existing one.\n\nCurrent Version:\t"
                         + settings->installedVersion.toString() + "\nNew Version:\t" + settings->newVersion.toString()
                         + "\n\nDo you want to overwrite the existing version, anyway?";

    askYesNo ("Overwrite Newer Version?", message,
              [page = juce::Component::SafePointer<UITabOptions> (this)] (bool overwrite)
              {
                  if (page != nullptr)
                      page->overwriteAnswered (overwrite);
              });
}

void UITabOptions::overwriteAnswered (bool overwrite)
{
    settings->overwriteConfirmed = overwrite;
    overwriteQuestionPending = false;

    if (! overwrite && onQuitRequested != nullptr)
        onQuitRequested();
}

void UITabOptions::chooseFolder (const juce::String& currentPath, juce::TextEditor& target, const juce::String& chooserTitle,
                                 const juce::File& fallbackFolder, std::function<void()> followUp)
{
    getLookAndFeel().setUsingNativeAlertWindows (true);

    // A chooser that cannot start in a missing folder opens in the working
    // folder, wherever that is; the documents folder is always there.
    const auto startFolder = isExistingFolder (currentPath)                        ? juce::File (currentPath)
                             : isExistingFolder (fallbackFolder.getFullPathName()) ? fallbackFolder
                                                                                   : documentsFolder();
    startFolder.setAsCurrentWorkingDirectory();

    folderChooser = std::make_unique<juce::FileChooser> (chooserTitle, juce::File::getCurrentWorkingDirectory(), "*", true);

    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    folderChooser->launchAsync (chooserFlags,
                                [&target, followUp = std::move (followUp)] (const juce::FileChooser& chooser)
                                {
                                    const auto result = chooser.getURLResult();
                                    const auto chosen =
                                        result.isLocalFile() ? result.getLocalFile().getFullPathName() : result.toString (true);

                                    if (pathExists (chosen))
                                        target.setText (chosen, true);

                                    followUp();
                                });
}
