#pragma once

#include "install/InstallSettings.h"

#include <juce_core/juce_core.h>

#include <string>

/** The three files an installation puts in place, by the record's folders. */
class ProductFiles
{
public:
    explicit ProductFiles (const InstallSettings& settings);

    /** Gives each file the whole content of an earlier version, unlike what
        the installer writes. */
    void writeEarlierVersions() const;

    /** Each file is whole, either the earlier version or exactly the new one,
        never part of one or a mix. A missing file passes only where allowed. */
    void expectEachWhole (bool missingAllowed = false) const;

    /** Every file holds its earlier version. */
    void expectAllEarlier() const;

    /** None of the files is there. */
    void expectNone() const;

    /** Every file holds exactly what the installer writes, and no temporary
        file of the installer is left beside it. */
    void expectAllNew() const;

    /** No temporary file of the installer, and no earlier copy it moved
        aside, is left beside any of the files; nor is the run's journal. */
    void expectNoTemporaryFiles() const;

    juce::File device;
    juce::File plugIn;
    juce::File manual;
    // The name the device was once installed under, which an installation removes.
    juce::File oldDevice;

private:
    static std::string earlierVersionOf (const juce::File& file);
    static std::string newVersionOf (const juce::File& file);
};
