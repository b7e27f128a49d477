#pragma once

#include <juce_core/juce_core.h>

/** The installer runs elevated, while the data tree lies in the user's own
    folders: a link or junction placed there would redirect an administrator's
    writes to wherever the user points it. Writers ask here first.
*/
class LinkGuard
{
public:
    /** The first link among the path and the folders above it, up to and
        including the data root; only the path itself when it lies outside the
        data root. An empty File when there is none.
    */
    static juce::File firstLinkOn (const juce::File& path);
};
