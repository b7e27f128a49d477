#include "app/InstallingFlag.h"
#include "app/MainComponent.h"
#include "app/QUIBOR_InstallerApplication.h"
#include "install/InstallLocations.h"
#include "support/ComponentSearch.h"
#include "support/Sandbox.h"
#include "support/ShownQuestion.h"
#include "ui/Pixels.h"
#include "ui/Theme.h"
#include "ui/UITabOptions.h"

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

    /** Presses the named button of the modal window that shows up next, and tells which window it was. */
    class ModalAnswer : private juce::Timer
    {
    public:
        explicit ModalAnswer (juce::String buttonText) : buttonText (std::move (buttonText)) { startTimer (20); }

        juce::String seenTitle;
        juce::StringArray seenButtons;
        int timesShown = 0;

    private:
        void timerCallback() override
        {
            ShownQuestion seen;

            if (! ShownQuestion::answer (buttonText, seen))
                return;

            ++timesShown;
            seenTitle = seen.title;
            seenButtons = seen.buttons;
        }

        juce::String buttonText;
    };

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

        void open()
        {
            wizard = std::make_unique<MainComponent>();
        }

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

        static void settle()
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }

        juce::String currentPage()
        {
            auto& container = child ("uiTabContainer");
            return container.getNumChildComponents() == 1 ? container.getChildComponent (0)->getName() : juce::String ("<none>");
        }

        void expectStep (const StepExpectation& step)
        {
            SCOPED_TRACE (step.page);
            EXPECT_EQ (currentPage(), step.page);

            const std::pair<const char*, ButtonState> buttons[] = { { "uiBack", step.back }, { "uiNext", step.next }, { "uiCancel", step.cancel } };

            for (const auto& [name, state] : buttons)
            {
                auto& button = child<UIButton> (name);
                EXPECT_EQ (button.isVisible(), state.visible) << name;
                EXPECT_EQ (button.isEnabled(), state.enabled) << name;
                EXPECT_EQ (button.getText(), state.text) << name;
            }
        }

        QUIBOR_InstallerApplication application;
        std::unique_ptr<MainComponent> wizard;
    };

    const StepExpectation licencePage  { "UITabEULA",    { true, false, "Back" }, { true, true, "Next" },     { true, true, "Cancel" } };
    const StepExpectation optionsPage  { "UITabOptions", { true, true, "Back" },  { true, true, "Install" },  { true, true, "Cancel" } };
    const StepExpectation blockedPage  { "UITabOptions", { true, true, "Back" },  { true, false, "Install" }, { true, true, "Cancel" } };
    const StepExpectation failedFinish { "UITabFinish",  { true, true, "Back" },  { true, false, "Next" },    { true, true, "Cancel" } };
    const StepExpectation doneFinish   { "UITabFinish",  { false, false, "Back" }, { false, false, "Next" },  { true, true, "Finish" } };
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

TEST_F (Wizard, AFailedRunShowsItsTextAndASecondRunSucceeds)
{
    const auto device = defaultMaxFolder().getChildFile ("=(Quibor)=.amxd");
    writeFile (device, "locked");
    ASSERT_TRUE (device.setReadOnly (true, false));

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

    const ModalAnswer answer ("No");
    click ("uiCancel");

    EXPECT_EQ (answer.timesShown, 1);
    EXPECT_EQ (answer.seenTitle, "QUIBOR Installer");
    EXPECT_EQ (answer.seenButtons, juce::StringArray ({ "Yes", "No" }));
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    expectStep (optionsPage);
}

TEST_F (Wizard, CancelAnsweredYesEndsTheProgram)
{
    open();

    const ModalAnswer answer ("Yes");
    click ("uiCancel");

    EXPECT_EQ (answer.timesShown, 1);
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (Wizard, CancelIsIgnoredWhileInstalling)
{
    open();
    isInstalling = true;

    const ModalAnswer answer ("Yes");
    click ("uiCancel");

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
        { 2, 2, "FF262626" },     // header band
        { 300, 82, "FF262626" },
        { 0, 83, "FF8F8F8F" },    // divider under the header
        { 599, 83, "FF8F8F8F" },
        { 300, 84, "FF303030" },  // page container
        { 300, 443, "FF303030" },
        { 300, 444, "FF262626" }, // footer band
        { 0, 445, "FF8F8F8F" },   // divider in the footer
        { 599, 445, "FF8F8F8F" },
        { 200, 479, "FF262626" },
        { 257, 16, "FFA6A6A6" },  // badge
        { 342, 33, "FFA6A6A6" },
    };

    for (const auto& point : points)
        EXPECT_EQ (argbAt (image, point.x, point.y), point.argb) << point.x << ", " << point.y;
}

TEST_F (Wizard, HeaderShowsNoInstalledVersionAndTheNewOne)
{
    open();
    const auto image = snapshot (*wizard);

    Theme theme;
    theme.setDefaults();

    // The same texts drawn alone on the header band must give the same pixels.
    const auto expected = [&theme] (const juce::String& text, juce::Rectangle<int> area)
    {
        juce::Image image (juce::Image::ARGB, area.getRight(), area.getBottom(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff262626));
        g.setColour (juce::Colour (0xffa6a6a6));
        g.setFont (theme.getFont ("THEME_FONT_HEADER_BOLD"));
        g.drawText (text, area.toFloat(), juce::Justification::centredLeft, false);
        return image;
    };

    const struct
    {
        const char* text;
        juce::Rectangle<int> area;
    } lines[] = { { "N/A", { 110, 38, 100, 20 } }, { "1.3.29", { 110, 58, 100, 20 } } };

    for (const auto& line : lines)
    {
        const auto reference = expected (line.text, line.area);
        int differing = 0;

        for (int y = line.area.getY(); y < line.area.getBottom(); ++y)
            for (int x = line.area.getX(); x < line.area.getRight(); ++x)
                differing += argbAt (image, x, y) != argbAt (reference, x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << line.text;
    }
}

TEST_F (Wizard, TheExitStatusTellsTheLastInstallationsOutcome)
{
    const auto device = defaultMaxFolder().getChildFile ("=(Quibor)=.amxd");
    writeFile (device, "locked");
    ASSERT_TRUE (device.setReadOnly (true, false));

    open();
    click ("uiNext");
    click ("uiNext");
    EXPECT_EQ (application.getApplicationReturnValue(), 1);

    click ("uiBack");
    ASSERT_TRUE (device.setReadOnly (false, false));
    click ("uiNext");
    EXPECT_EQ (application.getApplicationReturnValue(), 0);
}

TEST_F (Wizard, TheLinkShowsTheMakersAddressInTheLinkColour)
{
    open();
    auto& link = child<juce::HyperlinkButton> ("uiLinkButton");

    EXPECT_EQ (link.getButtonText(), MainComponent::makerWebsite);
    EXPECT_EQ (link.getURL().toString (false), MainComponent::makerWebsite);
    EXPECT_EQ (link.findColour (juce::HyperlinkButton::textColourId).toDisplayString (true), "FF1E81E3");
}
