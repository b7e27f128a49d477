#pragma once

#include <juce_core/juce_core.h>

/** Makes a junction at `link`, a new folder, to the folder `target`: the
    folder link that Windows lets any user make, with no right or developer
    mode. False where the system does not make one that programs can see. */
bool makeJunction (const juce::File& target, const juce::File& link);
