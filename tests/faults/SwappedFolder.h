#pragma once

#include <juce_core/juce_core.h>

/** A folder that another program of the user's renamed away, with a link to
    a decoy put in its place: what a standard account can do to its own
    folders while the elevated installer works in them. The link is made by
    the system beneath Windows, where there is one (Wine makes no Windows
    links), as a user's planted link would be. The destructor takes the link
    away and puts the folder back.
*/
class SwappedFolder
{
public:
    SwappedFolder (const juce::File& folder, const juce::File& decoy);
    ~SwappedFolder();

    /** Whether the folder could be renamed; a program that holds it may keep it where it is. */
    bool wasRenamed() const;

    /** Whether the link to the decoy took the folder's name. */
    bool isLinked() const;

    /** Why the rename was refused: the system's error code. */
    int renameError() const;

private:
    /** Renames as another program does, through the system's own call; 0, or its error code. */
    static int renameFolder (const juce::File& from, const juce::File& to);

    /** Makes a link at `link` to the folder `target` and waits until it is there; whether it is. */
    static bool makeLinkTo (const juce::File& target, const juce::File& link);

    /** Removes the link itself, never what it leads to, and waits until it is gone; whether it is. */
    static bool removeLink (const juce::File& link);

    juce::File folder;
    juce::File moved;
    int error;
    bool linked;

    JUCE_DECLARE_NON_COPYABLE (SwappedFolder)
};
