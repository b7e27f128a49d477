#include "Log.h"

#include "Environment.h"
#include "LinkGuard.h"

#include <mutex>
#include <optional>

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
    // Both are fixed by the first line written and kept for the process.
    struct LogTarget
    {
        juce::File file;
        juce::String buildTag;
    };

    std::mutex logTargetLock;
    std::optional<LogTarget> logTarget;

    LogTarget currentTarget()
    {
        const std::lock_guard<std::mutex> lock (logTargetLock);

        if (! logTarget.has_value())
        {
            // Without a log folder there is no log file; an empty folder must not
            // turn into a file at the root of the drive.
            const auto file =
                Environment::logDir.getFullPathName().isEmpty() ? juce::File() : Environment::logDir.getChildFile ("quibor.log");
            logTarget = LogTarget { file, makeBuildTag (versionText) };
        }

        return *logTarget;
    }

    void writeLine (juce::OutputStream& stream, const juce::String& timeStamp, const juce::String& buildTag, const juce::String& text,
                    const juce::String& source)
    {
        stream << timeStamp << "|" << buildTag << "|++|" << text << " (" << source << ")\r\n";
    }
}

void resetLogForTesting()
{
    const std::lock_guard<std::mutex> lock (logTargetLock);
    logTarget.reset();
}

void writeLog (const juce::String& message, const juce::String& source, juce::StringArray details)
{
    const auto target = currentTarget();
    const auto timeStamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M:%S");

    try
    {
        // A link in the tree would have an elevated process append where the user points it.
        if (target.file.getFullPathName().isEmpty() || LinkGuard::firstLinkOn (target.file) != juce::File())
            return;

        juce::FileOutputStream stream (target.file, 256);

        if (stream.failedToOpen())
            return;

        writeLine (stream, timeStamp, target.buildTag, message, source);

        for (const auto& detail : details)
            writeLine (stream, timeStamp, target.buildTag, detail, source);

        stream.flush();
    }
    catch (const std::exception&)
    {
    }
}
