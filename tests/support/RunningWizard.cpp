#include "RunningWizard.h"

#include "install/InstallLocations.h"

void RunningWizard::SetUp()
{
    Sandbox::SetUp();
    ASSERT_TRUE (defaultMaxFolder().createDirectory().wasOk());
    application->initialise ({});
    wizard = dynamic_cast<MainComponent*> (application->getMainWindow()->getContentComponent());
    ASSERT_NE (wizard, nullptr);
}

void RunningWizard::TearDown()
{
    application->shutdown();
    application.reset();
    Sandbox::TearDown();
}

juce::String RunningWizard::currentPage()
{
    auto* container = findByName (*wizard, "uiTabContainer");
    return container->getNumChildComponents() == 1 ? container->getChildComponent (0)->getName() : juce::String ("<none>");
}
