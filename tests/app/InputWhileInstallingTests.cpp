#include "environment/Environment.h"
#include "install/InstallLocations.h"
#include "support/QueuedInput.h"
#include "support/RunningWizard.h"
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
    class InputWhileInstalling : public RunningWizard
    {
    protected:
        void SetUp() override
        {
            RunningWizard::SetUp();
            window = application->getMainWindow();
            settle();
        }

        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (200); }

        static int databaseBackups()
        {
            return Environment::userDataLocation().getChildFile ("data/backup").getNumberOfChildFiles (juce::File::findFiles);
        }

        void installWithInputWaiting (bool installFails);

        juce::DocumentWindow* window = nullptr;
    };
}

// While the files are written the program reads no input; what the user does
// meanwhile waits in the system's queue. It must be dropped, not acted on once
// the run is over: the outcome is shown, no question or folder chooser opens,
// no second installation runs inside the first and nothing quits. (The close
// at the end stops the message loop for good: one case a test.)
void InputWhileInstalling::installWithInputWaiting (bool installFails)
{
    const auto device = defaultMaxFolder().getChildFile ("=(Quibor)=.amxd");

    if (installFails)
    {
        writeFile (device, "locked");
        ASSERT_TRUE (device.setReadOnly (true, false));
    }

    child<juce::Button> ("uiNext").triggerClick();
    settle();
    ASSERT_EQ (currentPage(), "UITabOptions");

    auto& peer = *window->getPeer();
    QueuedInput::click (peer, child<juce::Button> ("uiNext"));
    QueuedInput::click (peer, child<juce::Button> ("uiMaxPathChooser"));
    QueuedInput::click (peer, child<juce::Button> ("uiCancel"));
    QueuedInput::click (peer, child<juce::Button> ("uiBack"));
    QueuedInput::close (peer);

    // Install, pressed before the queued input is read.
    const QuestionCounter questions;
    wizard->buttonClicked (&child<juce::Button> ("uiNext"));

    // The pointer moves on, as a person's does: whatever still waits is read now.
    QueuedInput::move (peer, child<juce::Button> ("uiCancel"));
    settle();

    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    EXPECT_EQ (questions.timesShown, 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "a folder chooser opened";
    EXPECT_EQ (currentPage(), "UITabFinish");
    // Each installation that gets as far as the settings database backs it up once.
    EXPECT_EQ (databaseBackups(), installFails ? 0 : 1);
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
