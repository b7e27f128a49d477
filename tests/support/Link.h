#pragma once

#include <juce_core/juce_core.h>

/** Makes a symbolic link at `link` to the file or folder `target`, as a user
    may plant one, through the system's own call; false where the system does
    not let the test make one that programs can see as a link. Tests make
    their links here: juce::File::createSymbolicLink makes none on Windows
    unless built with Microsoft's compiler. */
bool makeLink (const juce::File& target, const juce::File& link);
