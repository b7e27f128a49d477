#pragma once

#include "platform/QueuedEventPump.h"
#include "platform/RepaintPump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QUIBOR_InstallerApplication : public juce::JUCEApplication
{
public:
    QUIBOR_InstallerApplication() = default;
    ~QUIBOR_InstallerApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& name);

        void closeButtonPressed() override;
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
        void moved() override;
        void paint (juce::Graphics& g) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    MainWindow* getMainWindow() const noexcept { return mainWindow.get(); }

private:
    // The pumps serve the window: deleted after it. The repaint pump only runs
    // where the system would leave repaints undrawn.
    std::unique_ptr<RepaintPump> repaintPump;
    std::unique_ptr<QueuedEventPump> queuedEventPump;
    std::unique_ptr<MainWindow> mainWindow;
};
