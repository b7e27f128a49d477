#pragma once

#include <juce_core/juce_core.h>

/** The folders an installation works in, held for as long as it runs.

    The installer runs as administrator, and most of its folders belong to
    the person at the desk, who may be a standard account. Every operation
    goes by path: a folder on the way that such an account renames, removes
    or swaps for a link would send the administrator's writes and deletes
    wherever it points. Each folder on a pinned path is therefore opened
    from the top down without following links, and held so that no other
    program can rename or remove it (on Windows, a handle that does not
    share deletion); and before each use the folders are looked at again.

    A link found on the way is followed only when the system or an
    administrator owns it (a moved profile, a mounted folder); any other link
    is refused, with a text that names it.

    Pins are process-wide: they are taken while a Scope lives, and the last
    Scope to end lets go of them all. Outside a Scope nothing is pinned and
    every check passes.
*/
class FolderPins
{
public:
    FolderPins() = delete;

    class Scope
    {
    public:
        Scope();
        ~Scope();

        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    /** Pins every existing folder from the top of the path down to the
        folder; a part that does not exist yet ends the walk, and is pinned
        once it has been made. Fails, naming the folder, on a link that
        nobody trusted made, or on a folder another program holds so that it
        could be moved meanwhile.
    */
    static juce::Result pin (const juce::File& folder);

    /** Whether every pinned folder above the path still is the folder that
        was pinned, at the same place; otherwise a failure that names the
        first one that changed.
    */
    static juce::Result checkBeforeUse (const juce::File& path);

    /** The text for a link that is refused. */
    static juce::String untrustedLinkText (const juce::File& link);

    /** The text for a pinned folder that is not what was pinned any more. */
    static juce::String changedFolderText (const juce::File& folder);
};
