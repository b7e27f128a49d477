#include "app/MainComponent.h"
#include "app/QUIBOR_InstallerApplication.h"
#include "install/InstallLocations.h"
#include "support/ComponentSearch.h"
#include "support/QueuedInput.h"
#include "support/Sandbox.h"
#include "support/ShownQuestion.h"

namespace
{
    /** Answers every question that shows up with Yes, and counts them. */
    class QuestionCounter : private juce::Timer
    {
    public:
        QuestionCounter() { startTimer (20); }

        int timesShown = 0;

    private:
        void timerCallback() override
        {
            ShownQuestion seen;

            if (ShownQuestion::answer ("Yes", seen))
                ++timesShown;
        }
    };

    /** The wizard in the application's real window, on its install page. */
    class InputWhileInstalling : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            ASSERT_TRUE (defaultMaxFolder().createDirectory().wasOk());
            application->initialise ({});
            window = application->getMainWindow();
            wizard = dynamic_cast<MainComponent*> (window->getContentComponent());
            ASSERT_NE (wizard, nullptr);
            settle();
        }

        void TearDown() override
        {
            application->shutdown();
            application.reset();
            Sandbox::TearDown();
        }

        static void settle()
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        }

        juce::Button& button (const juce::String& name)
        {
            auto* found = dynamic_cast<juce::Button*> (findByName (*wizard, name));
            EXPECT_NE (found, nullptr) << name;
            return *found;
        }

        juce::String currentPage()
        {
            auto* container = findByName (*wizard, "uiTabContainer");
            return container->getNumChildComponents() == 1 ? container->getChildComponent (0)->getName() : juce::String ("<none>");
        }

        void installWithInputWaiting (bool installFails);

        std::unique_ptr<QUIBOR_InstallerApplication> application = std::make_unique<QUIBOR_InstallerApplication>();
        juce::DocumentWindow* window = nullptr;
        MainComponent* wizard = nullptr;
    };
}

// While the files are written the program reads no input; what the user does
// meanwhile waits in the system's queue. It must be dropped, not acted on once
// the run is over: the outcome is shown, no question opens and nothing quits.
// (The close at the end stops the message loop for good: one case a test.)
void InputWhileInstalling::installWithInputWaiting (bool installFails)
{
    const auto device = defaultMaxFolder().getChildFile ("=(Quibor)=.amxd");

    if (installFails)
    {
        writeFile (device, "locked");
        ASSERT_TRUE (device.setReadOnly (true, false));
    }

    button ("uiNext").triggerClick();
    settle();
    ASSERT_EQ (currentPage(), "UITabOptions");

    auto& peer = *window->getPeer();
    QueuedInput::click (peer, button ("uiCancel"));
    QueuedInput::click (peer, button ("uiBack"));
    QueuedInput::close (peer);

    // Install, pressed before the queued input is read.
    const QuestionCounter questions;
    wizard->buttonClicked (&button ("uiNext"));

    // The pointer moves on, as a person's does: whatever still waits is read now.
    QueuedInput::move (peer, button ("uiCancel"));
    settle();

    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    EXPECT_EQ (questions.timesShown, 0);
    EXPECT_EQ (currentPage(), "UITabFinish");
    EXPECT_EQ (application->getApplicationReturnValue(), installFails ? 1 : 0);

    // Once the run is over, the same close request ends the program: it did reach it.
    QueuedInput::close (peer);
    settle();
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (InputWhileInstalling, IsDroppedAndASuccessIsShown)
{
    installWithInputWaiting (false);
}

TEST_F (InputWhileInstalling, IsDroppedAndAFailureIsShown)
{
    installWithInputWaiting (true);
}
