#pragma once

#include "install/InstallSettings.h"
#include "support/Sandbox.h"

#include <map>
#include <string>

/** A clean profile with a Max folder and the defaults the options page shows;
    `install` runs the engine's installation, as the Install button does.
*/
class FaultRun : public Sandbox
{
protected:
    void SetUp() override;

    bool install();

    /** Every file under the sandbox and its bytes, but the log's. */
    std::map<juce::String, std::string> filesButTheLog() const;

    /** Other VST3 and Max folders, so that a later run has something new to record. */
    void chooseOtherFolders();

    static juce::File userRoot();
    static juce::File database();
    static juce::File backup (int number);
    static juce::File numberFile();
    static juce::File logFile();

    static std::string setting (const char* key);

    /** Every backup in the folder passes SQLite's check, and the number file holds one of them. */
    static void expectBackupsSound();

    /** The backups are numbered 1 to the count of installations, none
        missing, none taken twice, each sound; the number file names the last.
    */
    static void expectBackupsNumberedOnePerInstallation (int installations);

    /** The helper's last arguments that hold it at the start line until
        startAll, so that helpers started one after another run at the same
        time however slowly each process starts (under Wine, about as long as
        an installation). */
    juce::StringArray startLineArguments (const juce::String& helperName) const;

    /** Gives the word once that many helpers wait for it; whether they all came. */
    bool startAll (int helpers) const;

    InstallSettings settings;
    juce::File maxFolder;
};
