#pragma once

#include "ComponentSearch.h"
#include "Sandbox.h"
#include "app/MainComponent.h"
#include "app/QUIBOR_InstallerApplication.h"

/** The installer started as the program starts it: its real window on the
    desktop with the wizard in it, and a Max folder to install into.
*/
class RunningWizard : public Sandbox
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The name of the page the wizard shows. */
    juce::String currentPage();

    template <typename ComponentType = juce::Component>
    ComponentType& child (const juce::String& name)
    {
        auto* found = dynamic_cast<ComponentType*> (findByName (*wizard, name));
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    std::unique_ptr<QUIBOR_InstallerApplication> application = std::make_unique<QUIBOR_InstallerApplication>();
    MainComponent* wizard = nullptr;
};
