#include "QUIBOR_InstallerApplication.h"

#include "MainComponent.h"
#include "ProductVersion.h"
#include "platform/NativeWindow.h"
#include "ui/InstallingFlag.h"

QUIBOR_InstallerApplication::~QUIBOR_InstallerApplication()
{
    mainWindow = nullptr;
}

const juce::String QUIBOR_InstallerApplication::getApplicationName()
{
    return "QUIBOR Installer";
}

const juce::String QUIBOR_InstallerApplication::getApplicationVersion()
{
    return ProductVersion::text;
}

bool QUIBOR_InstallerApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void QUIBOR_InstallerApplication::initialise (const juce::String&)
{
    if (NativeWindow::needsRepaintPump())
        repaintPump = std::make_unique<RepaintPump>();

    queuedEventPump = std::make_unique<QueuedEventPump>();

    auto window = std::make_unique<MainWindow> (getApplicationName());
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (new MainComponent(), true);
    window->setResizable (false, false);
    window->centreWithSize (window->getWidth(), window->getHeight());
    // The native window is made only now, in its final place and size: made
    // earlier, each of the settings above would show it in the screen's corner
    // first, where it could take a click meant for its final place.
    window->addToDesktop();
    window->setVisible (true);
    // The wizard's default button takes the keys from the start.
    window->getContentComponent()->grabKeyboardFocus();
    mainWindow = std::move (window);
}

void QUIBOR_InstallerApplication::shutdown()
{
    mainWindow = nullptr;
    queuedEventPump = nullptr;
    repaintPump = nullptr;
}

void QUIBOR_InstallerApplication::anotherInstanceStarted (const juce::String&)
{
}

void QUIBOR_InstallerApplication::systemRequestedQuit()
{
    // Dropped, not deferred: the user closes again once the files are written.
    if (isInstalling)
        return;

    quit();
}

QUIBOR_InstallerApplication::MainWindow::MainWindow (const juce::String& name)
    : juce::DocumentWindow (name,
                            juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
{
    // The window passes the keys on to the wizard's controls rather than
    // holding the focus itself whenever it is activated.
    setWantsKeyboardFocus (false);
}

std::unique_ptr<juce::ComponentTraverser> QUIBOR_InstallerApplication::MainWindow::createKeyboardFocusTraverser()
{
    if (auto* content = getContentComponent())
        return content->createKeyboardFocusTraverser();

    return juce::DocumentWindow::createKeyboardFocusTraverser();
}

void QUIBOR_InstallerApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

// Every placement of the native window may reset its size hints.
void QUIBOR_InstallerApplication::MainWindow::moved()
{
    juce::DocumentWindow::moved();
    NativeWindow::lockSize (*this);
}

void QUIBOR_InstallerApplication::MainWindow::paint (juce::Graphics& g)
{
    juce::DocumentWindow::paint (g);
    NativeWindow::lockSize (*this);
}
