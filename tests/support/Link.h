#pragma once

#include <juce_core/juce_core.h>

/** Makes a symbolic link at `link` to the file or folder `target`, as a user
    may plant one, through the system's own call; false where the system does
    not let the test make one that programs can see as a link. Tests make
    their links here: juce::File::createSymbolicLink makes none on Windows
    unless built with Microsoft's compiler. */
bool makeLink (const juce::File& target, const juce::File& link);

/** Gives the entry itself (a link as the link) to an account that is neither
    the system's nor the test's, as if a standard account had made it; false
    where the test cannot. */
bool giveToAnotherAccount (const juce::File& entry);

/** Gives the file `existing` the second name `link`, as any account may for
    a file it can reach; false where the system does not let the test. */
bool makeHardLink (const juce::File& existing, const juce::File& link);
