#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The first component below the parent, at any depth, with the given
    component name; nullptr when there is none. */
juce::Component* findByName (juce::Component& parent, const juce::String& name);
