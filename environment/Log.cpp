#include "Log.h"

#include "Environment.h"
#include "LinkGuard.h"

#include "platform/FileSystem.h"
#include "platform/FolderPins.h"

#include <mutex>
#include <optional>
#include <utility>

juce::String versionText;

juce::String makeBuildTag (const juce::String& version)
{
    juce::StringArray parts;
    parts.addTokens (version, ".", "");

    // A missing part reads as empty text.
    return parts[0] + "." + parts[1] + "." + parts[3].paddedLeft ('0', 4);
}

namespace
{
    std::mutex logLock;

    // The build tag is fixed by the first line, the file by the first line
    // that finds the log folder set; both are kept for the process.
    std::optional<juce::String> buildTag;
    std::optional<juce::File> logFile;

    // Lines that found no log to go to yet. The first lines of a run come
    // before the data root is known; dropping them, or fixing the file
    // without a folder, would lose every later line with them.
    juce::String keptLines;

    const juce::String& fixedBuildTag()
    {
        if (! buildTag.has_value())
            buildTag = makeBuildTag (versionText);

        return *buildTag;
    }

    juce::File fixedLogFile()
    {
        // An empty folder must not turn into a file at the root of the drive.
        if (! logFile.has_value() && Environment::logDir.getFullPathName().isNotEmpty())
            logFile = Environment::logDir.getChildFile ("quibor.log");

        return logFile.value_or (juce::File());
    }

    juce::String formatLine (const juce::String& timeStamp, const juce::String& text, const juce::String& source)
    {
        return timeStamp + "|" + fixedBuildTag() + "|++|" + text + " (" + source + ")\r\n";
    }

    // A link in the tree, or a second name of the log, would have an
    // elevated process append where the user points it.
    bool mayAppendTo (const juce::File& file)
    {
        if (file == juce::File() || LinkGuard::firstLinkOn (file) != juce::File())
            return false;

        return FileSystem::hardLinkCount (file) <= 1 && FolderPins::checkBeforeUse (file).wasOk();
    }

    void writeKeptLinesLocked()
    {
        if (keptLines.isEmpty())
            return;

        const auto file = fixedLogFile();

        try
        {
            if (! mayAppendTo (file))
                return;

            juce::FileOutputStream stream (file, 256);

            if (stream.failedToOpen())
                return;

            // Once the file is open the lines count as written: a failed write
            // must not repeat them in front of the next line.
            juce::String lines;
            std::swap (lines, keptLines);
            stream << lines;
            stream.flush();
        }
        catch (const std::exception&)
        {
        }
    }
}

void resetLogForTesting()
{
    const std::lock_guard<std::mutex> lock (logLock);
    buildTag.reset();
    logFile.reset();
    keptLines = {};
}

void writeKeptLogLines()
{
    const std::lock_guard<std::mutex> lock (logLock);
    writeKeptLinesLocked();
}

void writeLog (const juce::String& message, const juce::String& source, juce::StringArray details)
{
    const std::lock_guard<std::mutex> lock (logLock);
    const auto timeStamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M:%S");

    keptLines << formatLine (timeStamp, message, source);

    for (const auto& detail : details)
        keptLines << formatLine (timeStamp, detail, source);

    writeKeptLinesLocked();
}
