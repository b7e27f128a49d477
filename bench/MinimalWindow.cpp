// The smallest JUCE application that shows a window like the installer's:
// the reference for start-up time, memory and executable size.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    class MinimalWindow : public juce::DocumentWindow
    {
    public:
        MinimalWindow()
            : juce::DocumentWindow ("QUIBOR Bench Window",
                                    juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (
                                        juce::ResizableWindow::backgroundColourId),
                                    juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
        {
            auto content = std::make_unique<juce::Component>();
            content->setSize (600, 480);
            setUsingNativeTitleBar (true);
            setContentOwned (content.release(), true);
            setResizable (false, false);
            centreWithSize (getWidth(), getHeight());
            // Put on the screen once complete and in place, as the installer's
            // window is: mapped earlier, it would count as shown before it is.
            addToDesktop();
            setVisible (true);
        }

        void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
    };

    class MinimalWindowApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "QUIBOR Bench Window"; }
        const juce::String getApplicationVersion() override { return "1.0"; }
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise (const juce::String&) override { window = std::make_unique<MinimalWindow>(); }
        void shutdown() override { window = nullptr; }

    private:
        std::unique_ptr<MinimalWindow> window;
    };
}

START_JUCE_APPLICATION (MinimalWindowApplication)
