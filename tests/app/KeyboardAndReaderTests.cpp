#include "app/MainComponent.h"
#include "app/QUIBOR_InstallerApplication.h"
#include "install/InstallLocations.h"
#include "support/ComponentSearch.h"
#include "support/ModalAnswer.h"
#include "support/RunningWizard.h"
#include "ui/InstallingFlag.h"
#include "ui/Pixels.h"

#include <gtest/gtest.h>

namespace
{
    juce::String roleName (juce::AccessibilityRole role)
    {
        // The roles the wizard's controls have; any other reads as "other".
        using Role = juce::AccessibilityRole;
        static constexpr std::pair<Role, const char*> names[] {
            { Role::button, "button" },
            { Role::hyperlink, "hyperlink" },
            { Role::editableText, "editable text" },
            { Role::staticText, "static text" },
            { Role::label, "label" },
            { Role::comboBox, "combo box" },
            { Role::group, "group" },
        };

        for (const auto& [known, name] : names)
            if (known == role)
                return name;

        return "other";
    }

    /** What a screen reader learns of a control: role, title, and whether
        it can be changed. */
    juce::String readOut (juce::Component& control)
    {
        auto* handler = control.getAccessibilityHandler();

        if (handler == nullptr)
            return "<not exposed>";

        auto text = roleName (handler->getRole()) + " \"" + handler->getTitle() + "\"";

        if (handler->getDescription().isNotEmpty())
            text << " (" << handler->getDescription() << ")";

        if (auto* value = handler->getValueInterface())
            text << (value->isReadOnly() ? " read-only" : " editable");

        if (! control.isEnabled())
            text << " disabled";

        return text;
    }

    /** The wizard in the application's real window, driven by keys as the
        window's system would deliver them. */
    class Keyboard : public RunningWizard
    {
    protected:
        void SetUp() override
        {
            RunningWizard::SetUp();
            settle();
        }

        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

        void press (const juce::KeyPress& key)
        {
            application->getMainWindow()->getPeer()->handleKeyPress (key);
            settle();
        }

        juce::String focused() const
        {
            auto* component = juce::Component::getCurrentlyFocusedComponent();
            return component == nullptr ? juce::String ("<nothing>") : component->getName();
        }
    };

    const juce::KeyPress tab (juce::KeyPress::tabKey);
    const juce::KeyPress shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress enter (juce::KeyPress::returnKey);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
}

TEST_F (Keyboard, FocusStartsOnNextAndTabCyclesThroughTheControlsInReadingOrder)
{
    EXPECT_EQ (focused(), "uiNext");

    // On the licence page Back is disabled and so skipped.
    const juce::StringArray forwards { "uiCancel", "uiLinkButton", "uiNext", "uiCancel" };

    for (const auto& expected : forwards)
    {
        press (tab);
        EXPECT_EQ (focused(), expected);
    }

    const juce::StringArray backwards { "uiNext", "uiLinkButton", "uiCancel" };

    for (const auto& expected : backwards)
    {
        press (shiftTab);
        EXPECT_EQ (focused(), expected);
    }

    press (shiftTab);
    press (enter);
    EXPECT_EQ (currentPage(), "UITabOptions");

    // Next, now Install, keeps the focus; the page's chooser comes first in the cycle.
    EXPECT_EQ (focused(), "uiNext");
    const juce::StringArray onOptions { "uiCancel", "uiLinkButton", "uiMaxPathChooser", "uiBack", "uiNext" };

    for (const auto& expected : onOptions)
    {
        press (tab);
        EXPECT_EQ (focused(), expected);
    }
}

TEST_F (Keyboard, TheFocusIsDrawnOnceTheKeyboardMovedIt)
{
    const auto ringColour = argbOf (juce::Colour (0xff1e81e3));
    const auto cancelRingCorner = juce::Point<int> (512 - 2, 452 - 2);

    EXPECT_NE (argbAt (snapshot (*wizard), cancelRingCorner.x, cancelRingCorner.y), ringColour) << "drawn before any key";

    press (tab);
    ASSERT_EQ (focused(), "uiCancel");
    EXPECT_EQ (argbAt (snapshot (*wizard), cancelRingCorner.x, cancelRingCorner.y), ringColour);
}

namespace
{
    struct ReaderState
    {
        const char* name;
        bool maxFolderExists;
        bool helpIsAFile;
        int enters;
        std::vector<std::pair<const char*, const char*>> readOuts;
        const char* tabOrder;
    };

    const juce::String chooserTitle = juce::String::fromUTF8 ("Choose Max for Live folder\u2026");

    const std::vector<ReaderState> readerStates {
        { "licence",
          true,
          false,
          0,
          { { "uiBack", "button \"Back\" disabled" },
            { "uiNext", "button \"Next\"" },
            { "uiCancel", "button \"Cancel\"" },
            { "uiLicenseText", "static text \"End User License Agrement\"" },
            { "UITabEULA", "group \"End User License Agrement\" (This is the EULA tab.)" } },
          "uiNext uiCancel uiLinkButton" },
        { "options",
          true,
          false,
          1,
          { { "uiBack", "button \"Back\"" },
            { "uiNext", "button \"Install\"" },
            { "uiCancel", "button \"Cancel\"" },
            { "uiPluginPath", "static text \"VST3 folder\"" },
            { "uiMaxPath", "static text \"Max for Live Midi Effects folder\"" },
            { "uiDataPath", "static text \"Data location folder\"" },
            { "uiDataLocation", "combo box \"User\" (Data location) read-only disabled" },
            { "UITabOptions",
              "group \"Installationoptions\" (QUIBOR consists of two components - a MaxForLive midi effect device "
              "and a VST3 plugin. Please choose the correspondings paths if they havn't already been correctly assigned.)" } },
          "uiNext uiCancel uiLinkButton uiMaxPathChooser uiBack" },
        { "options with a missing Max folder",
          false,
          false,
          1,
          { { "uiNext", "button \"Install\" disabled" }, { "uiMaxInfo", "label \"Invalid Max for Live Midi Effect path!\" read-only" } },
          "uiMaxPathChooser uiBack uiCancel uiLinkButton" },
        { "finish",
          true,
          false,
          2,
          { { "uiCancel", "button \"Finish\"" }, { "UITabFinish", "group \"Finish\" (This is the install tab.)" } },
          "uiCancel uiLinkButton" },
        { "finish after a failure",
          true,
          true,
          2,
          { { "uiBack", "button \"Back\"" }, { "uiCancel", "button \"Cancel\"" }, { "uiInstallMessage", "static text \"Reason\"" } },
          "uiBack uiCancel uiLinkButton" },
    };
}

// A screen reader hears what a person sees: the buttons by their texts, the
// fields by their captions and never as editable, the pages by their titles.
TEST_F (Keyboard, EveryStateReadsOutAsItLooksAndTabsInReadingOrder)
{
    application->shutdown();
    application.reset();

    for (const auto& state : readerStates)
    {
        SCOPED_TRACE (state.name);
        Sandbox::TearDown();
        Sandbox::SetUp();

        if (state.maxFolderExists)
        {
            ASSERT_TRUE (defaultMaxFolder().createDirectory().wasOk());
        }

        if (state.helpIsAFile)
        {
            InstallSettings defaults;
            initDefaults (defaults);
            ASSERT_TRUE (juce::File (defaults.dataPath).getChildFile ("help").create().wasOk());
        }

        application = std::make_unique<QUIBOR_InstallerApplication>();
        application->initialise ({});
        wizard = dynamic_cast<MainComponent*> (application->getMainWindow()->getContentComponent());
        settle();

        for (int i = 0; i < state.enters; ++i)
            press (enter);

        for (const auto& [name, expected] : state.readOuts)
            EXPECT_EQ (readOut (child (name)), juce::String::fromUTF8 (expected)) << name;

        if (auto* chooser = findByName (*wizard, "uiMaxPathChooser"); chooser != nullptr && chooser->isShowing())
        {
            EXPECT_EQ (readOut (*chooser), "button \"" + chooserTitle + "\"");
        }

        juce::StringArray order;

        for (auto guard = 0; guard < 10 && ! order.contains (focused()); ++guard)
        {
            order.add (focused());
            press (tab);
        }

        EXPECT_EQ (order.joinIntoString (" "), state.tabOrder);

        application->shutdown();
        application.reset();
    }

    application = std::make_unique<QUIBOR_InstallerApplication>();
}

// A path pasted into a field was shown but not used, and the finish page
// reported success for the other one. No field takes anything in now.
TEST_F (Keyboard, NoFieldTakesPastedCutOrDeletedText)
{
    const auto tryToChange = [] (juce::TextEditor& field)
    {
        juce::SystemClipboard::copyTextToClipboard ("/nowhere");
        field.selectAll();
        field.performPopupMenuAction (juce::StandardApplicationCommandIDs::paste);
        field.performPopupMenuAction (juce::StandardApplicationCommandIDs::cut);
        field.performPopupMenuAction (juce::StandardApplicationCommandIDs::del);
        field.keyPressed (juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0));
        field.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    };

    const auto menuOf = [] (juce::TextEditor& field)
    {
        juce::PopupMenu menu;
        field.addPopupMenuItems (menu, nullptr);
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
            if (item.getItem().text.isNotEmpty() && item.getItem().isEnabled)
                items.add (item.getItem().text);

        return items.joinIntoString (", ");
    };

    const auto expectUnchangeable = [&] (const juce::String& name)
    {
        SCOPED_TRACE (name.toStdString());
        auto& field = child<juce::TextEditor> (name);
        const auto shown = field.getText();
        tryToChange (field);
        EXPECT_EQ (field.getText(), shown);
        EXPECT_EQ (menuOf (field), "Copy, Select All");
    };

    expectUnchangeable ("uiLicenseText");
    press (enter);
    ASSERT_EQ (currentPage(), "UITabOptions");

    for (const auto* name : { "uiPluginPath", "uiMaxPath", "uiDataPath" })
        expectUnchangeable (name);

    // The folders shown are the folders used.
    const auto shownPluginFolder = child<juce::TextEditor> ("uiPluginPath").getText();
    press (enter);
    ASSERT_EQ (currentPage(), "UITabFinish");
    EXPECT_TRUE (juce::File (shownPluginFolder).getChildFile ("Quibor.vst3").exists());
}

TEST_F (Keyboard, TheScrollKeysMoveTheLicenceWhileTheFocusStaysOnTheButtons)
{
    juce::Viewport* viewport = nullptr;

    for (auto* part : child ("uiLicenseText").getChildren())
        if (auto* found = dynamic_cast<juce::Viewport*> (part))
            viewport = found;

    ASSERT_NE (viewport, nullptr);
    const auto top = viewport->getViewPositionY();

    press (juce::KeyPress (juce::KeyPress::pageDownKey));
    const auto afterPageDown = viewport->getViewPositionY();
    EXPECT_GT (afterPageDown, top);

    press (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_LT (viewport->getViewPositionY(), afterPageDown);

    press (juce::KeyPress (juce::KeyPress::homeKey));
    EXPECT_EQ (viewport->getViewPositionY(), top);
    EXPECT_EQ (focused(), "uiNext");
    EXPECT_EQ (currentPage(), "UITabEULA");
}

TEST_F (Keyboard, EscapeAsksAsCancelDoesExceptWhileInstalling)
{
    {
        isInstalling = true;
        const ModalAnswer noQuestionExpected ("Yes");
        press (escape);
        isInstalling = false;

        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_EQ (noQuestionExpected.timesShown, 0);
    }

    for (const auto* answerText : { "No", "Yes" })
    {
        SCOPED_TRACE (answerText);
        ModalAnswer answer (answerText);
        press (escape);

        EXPECT_TRUE (answer.waitUntilAnswered());
        EXPECT_EQ (answer.seenTitle, "QUIBOR Installer");
        EXPECT_EQ (currentPage(), "UITabEULA");

        // The system gives the window the keyboard back once the question has closed.
        application->getMainWindow()->getPeer()->handleFocusGain();
    }

    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}
