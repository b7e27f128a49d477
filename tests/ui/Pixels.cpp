#include "Pixels.h"

juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

std::string argbAt (const juce::Image& image, int x, int y)
{
    return argbOf (image.getPixelAt (x, y));
}

std::string argbOf (juce::Colour colour)
{
    return colour.toString().toUpperCase().paddedLeft ('0', 8).toStdString();
}

DesktopMouse::DesktopMouse (juce::Component& component) : topLevel (component)
{
    topLevel.addToDesktop (0);
    topLevel.setVisible (true);
}

DesktopMouse::~DesktopMouse()
{
    // Leaving the window first keeps JUCE from tracking a dead component.
    moveTo ({ -1000, -1000 });
    topLevel.removeFromDesktop();
}

void DesktopMouse::moveTo (juce::Point<int> newPosition)
{
    position = newPosition;

    // JUCE asks the system where the pointer is when it decides whether the
    // mouse is over a component, so the real pointer has to go there too.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (topLevel.localPointToGlobal (position).toFloat());
    send ({});
}

void DesktopMouse::press()
{
    send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
}

void DesktopMouse::release()
{
    send ({});
}

void DesktopMouse::send (juce::ModifierKeys modifiers)
{
    auto* peer = topLevel.getPeer();
    jassert (peer != nullptr);

    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), modifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}
