#pragma once

#include "FaultFixture.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

/** A folder that the elevated run writes, moves aside or deletes in, and
    that the person at the desk may rename or replace by a link. */
struct RunFolder
{
    const char* name;
    juce::File (*folder) (const InstallSettings& settings);
    // The failpoint after the run's last look at the folder before it writes there.
    const char* lastLookedAt = "after the up-front checks";

    /** One of Max's cache folders, which the run only tidies. */
    bool isPlugInCache() const { return juce::String (name).endsWith ("PlugInCache"); }
};

void PrintTo (const RunFolder& folder, std::ostream* out);

/** The folders on every path the run writes to, from the Max folder to Max's
    plug-in caches, named as the data tree names them (Environment). */
const std::vector<RunFolder>& runFolders();

/** A run with everything in place that an installation finds and changes:
    the data tree with its database, a backup and the version record, earlier
    versions of the product files and of the device's old name, and Max's
    cache of both plug-ins in both application data folders.
*/
class FolderTakeover : public FaultRun
{
public:
    /** Max's plug-in cache folder under the one application data folder or the other. */
    static juce::File plugInCache (bool common);

protected:
    void SetUp() override;

    /** A copy of the folder in the scratch folder, with every name the run
        writes, moves aside or deletes under the folder: the product's files,
        their temporary files and earlier copies, the database, the log, every
        backup name, the cache files. Where a link leads the run. */
    juce::File decoyOf (const juce::File& folder) const;

    /** What changed between two snapshots (FolderSandbox::contentsOf), name by name. */
    static juce::String changes (const std::map<juce::String, std::string>& before, const std::map<juce::String, std::string>& after);

private:
    std::vector<juce::File> filesTheRunTouches() const;
};
