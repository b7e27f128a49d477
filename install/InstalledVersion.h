#pragma once

#include "VersionInfo.h"

#include <juce_core/juce_core.h>

/** The version that the last successful installation put in place, kept as one
    short line of text in the data location it installed for.

    It lives beside the product's data rather than in the settings database, so
    that the database keeps the layout the product itself reads, and a user who
    removes the product's data folder removes this record with it.
*/
namespace InstalledVersion
{
    /** The record's file in a data location. */
    juce::File recordFile (const juce::File& dataFolder);

    /** The recorded version, or an empty one when there is no record. A record
        that cannot be read or does not hold a version counts as none and is logged.
    */
    VersionInfo read (const juce::File& dataFolder);

    /** Replaces the record as a whole; a failure leaves the earlier record as it was. */
    bool write (const juce::File& dataFolder, const VersionInfo& version);
}
