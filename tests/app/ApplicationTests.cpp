#include "app/QUIBOR_InstallerApplication.h"
#include "support/Sandbox.h"
#include "ui/InstallingFlag.h"

namespace
{
    class Application : public Sandbox
    {
    protected:
        void TearDown() override
        {
            if (application != nullptr)
                application->shutdown();

            application.reset();
            Sandbox::TearDown();
        }

        std::unique_ptr<QUIBOR_InstallerApplication> application = std::make_unique<QUIBOR_InstallerApplication>();
    };
}

TEST_F (Application, NamesAndInstancePolicy)
{
    EXPECT_EQ (application->getApplicationName(), "QUIBOR Installer");
    EXPECT_TRUE (application->moreThanOneInstanceAllowed());
}

TEST_F (Application, QuitIsDroppedWhileInstallingAndHonouredAfterwards)
{
    auto* messageManager = juce::MessageManager::getInstance();

    isInstalling = true;
    application->systemRequestedQuit();
    EXPECT_FALSE (messageManager->hasStopMessageBeenSent());

    isInstalling = false;
    application->systemRequestedQuit();
    EXPECT_TRUE (messageManager->hasStopMessageBeenSent());
}

TEST_F (Application, TheWindowsCloseButtonGoesThroughTheSameQuitRequest)
{
    application->initialise ({});
    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);

    isInstalling = true;
    window->closeButtonPressed();
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

    isInstalling = false;
    window->closeButtonPressed();
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (Application, TheMainWindowIsAFixedSizeWindowWithoutMaximise)
{
    application->initialise ({});
    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);

    EXPECT_EQ (window->getName(), "QUIBOR Installer");
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasMaximiseButton, 0);
    EXPECT_NE (window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_NE (window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasCloseButton, 0);

    auto* content = window->getContentComponent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), 600);
    EXPECT_EQ (content->getHeight(), 480);
}
