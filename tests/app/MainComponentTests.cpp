#include "app/MainComponent.h"
#include "app/QUIBOR_InstallerApplication.h"
#include "install/InstalledVersion.h"
#include "install/InstallLocations.h"
#include "platform/KnownFolders.h"
#include "support/ComponentSearch.h"
#include "support/ModalAnswer.h"
#include "support/Sandbox.h"
#include "ui/InstallingFlag.h"
#include "ui/Pixels.h"
#include "ui/Theme.h"
#include "ui/UITabOptions.h"
#include "ProductVersion.h"

namespace
{
    struct ButtonState
    {
        bool visible;
        bool enabled;
        const char* text;
    };

    struct StepExpectation
    {
        const char* page;
        ButtonState back;
        ButtonState next;
        ButtonState cancel;
    };

    const juce::Rectangle<int> currentVersionArea { 110, 38, 100, 20 };
    const juce::Rectangle<int> newVersionArea { 110, 58, 100, 20 };

    class Wizard : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            ASSERT_TRUE (defaultMaxFolder().createDirectory().wasOk());
        }

        void TearDown() override
        {
            wizard.reset();
            Sandbox::TearDown();
        }

        void open() { wizard = std::make_unique<MainComponent>(); }

        template <typename ComponentType = juce::Component>
        ComponentType& child (const juce::String& name)
        {
            auto* found = dynamic_cast<ComponentType*> (findByName (*wizard, name));
            EXPECT_NE (found, nullptr) << name;
            return *found;
        }

        void click (const juce::String& buttonName)
        {
            child<juce::Button> (buttonName).triggerClick();
            settle();
        }

        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

        // A JUCE question stays modal until answered, however late a test's answer comes.
        static bool questionOpen() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

        juce::String currentPage()
        {
            auto& container = child ("uiTabContainer");
            return container.getNumChildComponents() == 1 ? container.getChildComponent (0)->getName() : juce::String ("<none>");
        }

        void expectStep (const StepExpectation& step)
        {
            SCOPED_TRACE (step.page);
            EXPECT_EQ (currentPage(), step.page);

            const std::pair<const char*, ButtonState> buttons[] = { { "uiBack", step.back },
                                                                    { "uiNext", step.next },
                                                                    { "uiCancel", step.cancel } };

            for (const auto& [name, state] : buttons)
            {
                auto& button = child<UIButton> (name);
                EXPECT_EQ (button.isVisible(), state.visible) << name;
                EXPECT_EQ (button.isEnabled(), state.enabled) << name;
                EXPECT_EQ (button.getText(), state.text) << name;
            }
        }

        // A read-only device where the new one must go: the file stage fails on it.
        static juce::File lockedDevice()
        {
            const auto device = defaultMaxFolder().getChildFile ("=(Quibor)=.amxd");
            writeFile (device, "locked");
            EXPECT_TRUE (device.setReadOnly (true, false));
            return device;
        }

        static juce::File userDataFolder()
        {
            return KnownFolders::get (KnownFolders::Folder::roamingAppData).getChildFile ("Tessarove").getChildFile ("Quibor");
        }

        /** Opens the wizard where a newer version is recorded as installed, answers
            the question it asks, and gives the files as they were before.
        */
        std::map<juce::String, std::string> openOverANewerVersion (const juce::String& answerText)
        {
            writeFile (InstalledVersion::recordFile (userDataFolder()), "2.0.0.1\n");
            auto filesBefore = contentsOf (root, juce::File::findFiles);

            ModalAnswer answer (answerText);
            open();

            EXPECT_TRUE (answer.waitUntilAnswered());
            EXPECT_EQ (answer.timesShown, 1);
            EXPECT_EQ (answer.seenTitle, "Overwrite Newer Version?");
            EXPECT_EQ (answer.seenButtons, juce::StringArray ({ "Yes", "No" }));
            EXPECT_EQ (headerTextDifference (snapshot (*wizard), "2.0.0.1", currentVersionArea), 0);
            return filesBefore;
        }

        /** Pixels of a header line that differ from the same text drawn alone on the header band. */
        static int headerTextDifference (const juce::Image& image, const juce::String& text, juce::Rectangle<int> area)
        {
            Theme theme;
            theme.setDefaults();

            juce::Image reference (juce::Image::ARGB, area.getRight(), area.getBottom(), true);
            {
                juce::Graphics g (reference);
                g.fillAll (juce::Colour (0xff262626));
                g.setColour (juce::Colour (0xffa6a6a6));
                g.setFont (theme.getFont ("THEME_FONT_HEADER_BOLD"));
                g.drawText (text, area.toFloat(), juce::Justification::centredLeft, false);
            }

            int differing = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    differing += argbAt (image, x, y) != argbAt (reference, x, y) ? 1 : 0;

            return differing;
        }

        QUIBOR_InstallerApplication application;
        std::unique_ptr<MainComponent> wizard;
    };

    const StepExpectation licencePage { "UITabEULA", { true, false, "Back" }, { true, true, "Next" }, { true, true, "Cancel" } };
    const StepExpectation optionsPage { "UITabOptions", { true, true, "Back" }, { true, true, "Install" }, { true, true, "Cancel" } };
    const StepExpectation blockedPage { "UITabOptions", { true, true, "Back" }, { true, false, "Install" }, { true, true, "Cancel" } };
    const StepExpectation failedFinish { "UITabFinish", { true, true, "Back" }, { true, false, "Next" }, { true, true, "Cancel" } };
    const StepExpectation doneFinish { "UITabFinish", { false, false, "Back" }, { false, false, "Next" }, { true, true, "Finish" } };
}

TEST_F (Wizard, TheHappyPathFromLicenceToFinish)
{
    open();
    EXPECT_EQ (wizard->getWidth(), 600);
    EXPECT_EQ (wizard->getHeight(), 480);
    expectStep (licencePage);

    click ("uiNext");
    expectStep (optionsPage);

    click ("uiNext");
    expectStep (doneFinish);
    EXPECT_EQ (child<juce::Label> ("uiMessage").getText(), "QUIBOR was successfully installed on this  computer!");
    EXPECT_FALSE (child ("uiInstallMessage").isVisible());
    EXPECT_TRUE (defaultMaxFolder().getChildFile ("=(Quibor)=.amxd").existsAsFile());

    const ModalAnswer noQuestionExpected ("No");
    click ("uiCancel");
    EXPECT_FALSE (questionOpen());
    EXPECT_EQ (noQuestionExpected.timesShown, 0);
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (Wizard, InstallWaitsForAValidMaxFolder)
{
    ASSERT_TRUE (defaultMaxFolder().deleteRecursively());
    open();
    click ("uiNext");
    expectStep (blockedPage);
    EXPECT_TRUE (child ("uiMaxInfo").isVisible());

    click ("uiNext");
    expectStep (blockedPage);
    EXPECT_FALSE (defaultMaxFolder().exists());

    // What the folder chooser does once a folder was picked.
    const auto chosen = scratch.getChildFile ("Max MIDI Effect");
    ASSERT_TRUE (chosen.createDirectory().wasOk());
    child<juce::TextEditor> ("uiMaxPath").setText (chosen.getFullPathName(), true);
    child<UITabOptions> ("UITabOptions").validateMaxPath();

    expectStep (optionsPage);
    EXPECT_FALSE (child ("uiMaxInfo").isVisible());
}

// A click can be on its way while the page turns invalid, and then reaches
// the wizard after Install was disabled: it is refused all the same.
TEST_F (Wizard, AnInstallThatArrivesOnAnInvalidPageIsRefused)
{
    ASSERT_TRUE (defaultMaxFolder().deleteRecursively());
    open();
    click ("uiNext");
    expectStep (blockedPage);

    wizard->buttonClicked (&child<juce::Button> ("uiNext"));
    settle();

    expectStep (blockedPage);
    EXPECT_EQ (application.getApplicationReturnValue(), 0) << "an installation ran";
}

TEST_F (Wizard, AFailedRunShowsItsTextAndASecondRunSucceeds)
{
    const auto device = lockedDevice();

    open();
    click ("uiNext");
    click ("uiNext");
    expectStep (failedFinish);
    EXPECT_EQ (child<juce::Label> ("uiMessage").getText(), "QUIBOR couldn't be installed due to the following error:");
    EXPECT_TRUE (child ("uiInstallMessage").isVisible());
    EXPECT_EQ (child<juce::TextEditor> ("uiInstallMessage").getText(), "Couldn't delete existing file:\n" + device.getFullPathName());

    click ("uiBack");
    expectStep (optionsPage);

    ASSERT_TRUE (device.setReadOnly (false, false));
    click ("uiNext");
    expectStep (doneFinish);
    EXPECT_FALSE (child ("uiInstallMessage").isVisible());
    EXPECT_TRUE (child<juce::TextEditor> ("uiInstallMessage").getText().isEmpty());
}

TEST_F (Wizard, CancelAsksAndNoKeepsThePage)
{
    open();
    click ("uiNext");

    ModalAnswer answer ("No");
    click ("uiCancel");

    EXPECT_TRUE (answer.waitUntilAnswered());
    EXPECT_EQ (answer.timesShown, 1);
    EXPECT_EQ (answer.seenTitle, "QUIBOR Installer");
    EXPECT_EQ (answer.seenButtons, juce::StringArray ({ "Yes", "No" }));
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    expectStep (optionsPage);
}

TEST_F (Wizard, CancelAnsweredYesEndsTheProgram)
{
    open();

    ModalAnswer answer ("Yes");
    click ("uiCancel");

    EXPECT_TRUE (answer.waitUntilAnswered());
    EXPECT_EQ (answer.timesShown, 1);
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (Wizard, CancelIsIgnoredWhileInstalling)
{
    open();
    isInstalling = true;

    const ModalAnswer answer ("Yes");
    click ("uiCancel");

    EXPECT_FALSE (questionOpen());
    EXPECT_EQ (answer.timesShown, 0);
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (Wizard, HeaderAndFooterBands)
{
    open();
    const auto image = snapshot (*wizard);

    struct Point
    {
        int x, y;
        const char* argb;
    };

    const Point points[] = {
        { 2, 2, "FF262626" }, // header band
        { 300, 82, "FF262626" },  { 0, 83, "FF8F8F8F" }, // divider under the header
        { 599, 83, "FF8F8F8F" },  { 300, 84, "FF303030" }, // page container
        { 300, 443, "FF303030" }, { 300, 444, "FF262626" }, // footer band
        { 0, 445, "FF8F8F8F" }, // divider in the footer
        { 599, 445, "FF8F8F8F" }, { 200, 479, "FF262626" }, { 257, 16, "FFA6A6A6" }, // badge
        { 342, 33, "FFA6A6A6" },
    };

    for (const auto& point : points)
        EXPECT_EQ (argbAt (image, point.x, point.y), point.argb) << point.x << ", " << point.y;
}

TEST_F (Wizard, HeaderShowsNoInstalledVersionAndTheNewOne)
{
    open();
    const auto image = snapshot (*wizard);

    EXPECT_EQ (headerTextDifference (image, "N/A", currentVersionArea), 0);
    EXPECT_EQ (headerTextDifference (image, ProductVersion::text, newVersionArea), 0);
}

TEST_F (Wizard, TheNextRunShowsTheVersionThisOneInstalled)
{
    open();
    click ("uiNext");
    click ("uiNext");
    expectStep (doneFinish);
    wizard.reset();

    const ModalAnswer noQuestionExpected ("No");
    open();
    settle();

    EXPECT_FALSE (questionOpen());
    EXPECT_EQ (noQuestionExpected.timesShown, 0);
    EXPECT_EQ (headerTextDifference (snapshot (*wizard), ProductVersion::text, currentVersionArea), 0);
    EXPECT_TRUE (wizard->getDescription().startsWith ("Current Version: " + juce::String (ProductVersion::text) + ","))
        << wizard->getDescription();
}

TEST_F (Wizard, ANewerInstalledVersionAnsweredNoQuitsWithoutWriting)
{
    const auto filesBefore = openOverANewerVersion ("No");

    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    EXPECT_EQ (contentsOf (root, juce::File::findFiles), filesBefore);
}

TEST_F (Wizard, ANewerInstalledVersionAnsweredYesIsOverwritten)
{
    openOverANewerVersion ("Yes");

    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    click ("uiNext");
    click ("uiNext");
    expectStep (doneFinish);
    EXPECT_EQ (InstalledVersion::read (userDataFolder()).toString(), ProductVersion::text);
}

TEST_F (Wizard, TheExitStatusTellsTheLastInstallationsOutcome)
{
    const auto device = lockedDevice();

    open();
    click ("uiNext");
    click ("uiNext");
    EXPECT_EQ (application.getApplicationReturnValue(), 1);

    click ("uiBack");
    ASSERT_TRUE (device.setReadOnly (false, false));
    click ("uiNext");
    EXPECT_EQ (application.getApplicationReturnValue(), 0);
}

// What the link shows is where it leads, and no one can own that address:
// the reserved .example domain stands in until the maker's is known.
TEST_F (Wizard, TheLinkShowsWhereItLeadsInTheLinkColour)
{
    open();
    auto& link = child<juce::HyperlinkButton> ("uiLinkButton");

    EXPECT_EQ (link.getButtonText(), link.getURL().toString (false));
    EXPECT_TRUE (link.getURL().toString (false).startsWith ("https://")) << link.getURL().toString (false);
    EXPECT_TRUE (link.getURL().getDomain().endsWith (".example")) << link.getURL().getDomain();
    EXPECT_EQ (link.findColour (juce::HyperlinkButton::textColourId).toDisplayString (true), "FF1E81E3");
}
