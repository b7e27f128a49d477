#include "app/MainComponent.h"
#include "app/QUIBOR_InstallerApplication.h"
#include "install/InstallLocations.h"
#include "support/Sandbox.h"
#include "support/ShownQuestion.h"

#include <gtest/gtest.h>

namespace
{
    juce::Component* findByName (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;

            if (auto* found = findByName (*child, name))
                return found;
        }

        return nullptr;
    }

    juce::String roleName (juce::AccessibilityRole role)
    {
        switch (role)
        {
            case juce::AccessibilityRole::button:     return "button";
            case juce::AccessibilityRole::hyperlink:  return "hyperlink";
            case juce::AccessibilityRole::editableText: return "text";
            case juce::AccessibilityRole::comboBox:   return "combo box";
            case juce::AccessibilityRole::group:      return "group";
            default:                                  return "other";
        }
    }

    /** What a screen reader learns of a control: role, title, and whether
        it can be changed. */
    juce::String readOut (juce::Component& control)
    {
        auto* handler = control.getAccessibilityHandler();

        if (handler == nullptr)
            return "<not exposed>";

        auto text = roleName (handler->getRole()) + " \"" + handler->getTitle() + "\"";

        if (auto* value = handler->getValueInterface())
            text << (value->isReadOnly() ? " read-only" : " editable");

        if (! control.isEnabled())
            text << " disabled";

        return text;
    }

    /** The wizard in the application's real window, driven by keys as the
        window's system would deliver them. */
    class Keyboard : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            ASSERT_TRUE (defaultMaxFolder().createDirectory().wasOk());
            application->initialise ({});
            wizard = dynamic_cast<MainComponent*> (application->getMainWindow()->getContentComponent());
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
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }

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

        juce::String currentPage()
        {
            auto* container = findByName (*wizard, "uiTabContainer");
            return container->getNumChildComponents() == 1 ? container->getChildComponent (0)->getName() : juce::String ("<none>");
        }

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
