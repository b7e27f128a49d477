#include "MainComponent.h"

MainComponent::MainComponent()
{
    setSize (600, 480);
}

MainComponent::~MainComponent() = default;
