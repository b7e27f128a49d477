#include "RunJournal.h"

#include "environment/Environment.h"
#include "environment/Log.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"

namespace
{
    // Far more than the few lines a run writes; a larger file is no journal of ours.
    constexpr juce::int64 largestJournal = 16 * 1024;

    using Step = EarlierCopies::Step;
    using State = Step::State;
    using Purpose = EarlierCopies::Purpose;

    const std::pair<State, const char*> stateNames[] = { { State::moving, "moving" },
                                                         { State::aside, "aside" },
                                                         { State::leftOver, "leftover" } };
    const std::pair<Purpose, const char*> purposeNames[] = { { Purpose::replace, "replace" }, { Purpose::remove, "remove" } };

    template <typename Value, size_t size>
    const char* nameOf (const std::pair<Value, const char*> (&names)[size], Value value)
    {
        for (const auto& entry : names)
            if (entry.first == value)
                return entry.second;

        return "";
    }

    template <typename Value, size_t size>
    std::optional<Value> valueOf (const std::pair<Value, const char*> (&names)[size], const juce::String& name)
    {
        for (const auto& entry : names)
            if (name == entry.second)
                return entry.first;

        return std::nullopt;
    }

    void logRefusal (const juce::File& journalFile, const juce::String& why)
    {
        writeLog ("The journal of an earlier run was refused; its copies are tidied by their names", "RunJournal.read",
                  { journalFile.getFullPathName(), why });
    }
}

const char* const RunJournal::header = "Quibor installer journal 1";

RunJournal::RunJournal (const juce::File& file, const juce::Array<juce::File>& files) : journalFile (file), productFiles (files)
{
}

juce::File RunJournal::defaultFile()
{
    return Environment::userDataLocation().getChildFile ("data").getChildFile ("install-journal.txt");
}

std::optional<std::vector<EarlierCopies::Step>> RunJournal::read() const
{
    if (! FileSystem::exists (journalFile))
        return std::nullopt;

    // Read through a link, it would be some other file's text.
    if (! FileSystem::isRegularFile (journalFile))
    {
        logRefusal (journalFile, "It is not a plain file.");
        return std::nullopt;
    }

    if (journalFile.getSize() > largestJournal)
    {
        logRefusal (journalFile, "It is larger than any journal the installer writes.");
        return std::nullopt;
    }

    juce::MemoryBlock bytes;

    if (! journalFile.loadFileAsData (bytes))
    {
        logRefusal (journalFile, "It could not be read.");
        return std::nullopt;
    }

    const auto* text = static_cast<const char*> (bytes.getData());

    if (! juce::CharPointer_UTF8::isValidString (text, (int) bytes.getSize()))
    {
        logRefusal (journalFile, "It is not text.");
        return std::nullopt;
    }

    std::vector<Step> steps;
    const auto parsed = parse (juce::String::fromUTF8 (text, (int) bytes.getSize()), steps);

    if (parsed.failed())
    {
        logRefusal (journalFile, parsed.getErrorMessage());
        return std::nullopt;
    }

    return steps;
}

juce::Result RunJournal::parse (const juce::String& text, std::vector<Step>& steps) const
{
    auto lines = juce::StringArray::fromLines (text);

    // The last line ends as every other.
    if (lines.size() > 1 && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);

    if (lines[0] != header)
        return juce::Result::fail ("Its first line is not the journal's.");

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto parsed = parseLine (lines[i], steps);

        if (parsed.failed())
            return juce::Result::fail ("Line " + juce::String (i + 1) + ": " + parsed.getErrorMessage());
    }

    return juce::Result::ok();
}

juce::Result RunJournal::parseLine (const juce::String& line, std::vector<Step>& steps) const
{
    const auto fields = juce::StringArray::fromTokens (line, "\t", {});

    if (fields.size() != 4)
        return juce::Result::fail ("It does not have the four fields of a step.");

    const auto state = valueOf (stateNames, fields[0]);
    const auto purpose = valueOf (purposeNames, fields[1]);

    if (! state.has_value() || ! purpose.has_value())
        return juce::Result::fail ("It names no step the installer takes.");

    // Only the names of the product's own files, each in the folder the run
    // chose for it; a path, or any other name, goes nowhere.
    const auto* file =
        std::find_if (productFiles.begin(), productFiles.end(), [&] (const juce::File& f) { return f.getFileName() == fields[2]; });

    if (file == productFiles.end())
        return juce::Result::fail ("It names a file that is not the product's.");

    if (! EarlierCopies::isEarlierCopyName (fields[3], *file))
        return juce::Result::fail ("It names a copy that is not one the installer makes.");

    steps.push_back ({ *file, file->getSiblingFile (fields[3]), *purpose, *state });
    return juce::Result::ok();
}

juce::Result RunJournal::write (const std::vector<Step>& steps) const
{
    const auto stored = store (steps);

    if (stored.wasOk())
        return stored;

    writeLog ("The journal of this run could not be kept", "RunJournal.write", { journalFile.getFullPathName(), stored.getErrorMessage() });
    return juce::Result::fail ("The installer could not keep its journal:\n" + journalFile.getFullPathName() + "\n"
                               + stored.getErrorMessage());
}

juce::Result RunJournal::store (const std::vector<Step>& steps) const
{
    if (steps.empty())
        return FileSystem::exists (journalFile) ? FileSystem::removeFile (journalFile) : juce::Result::ok();

    juce::String text (header);
    text << "\n";

    for (const auto& step : steps)
    {
        if (! productFiles.contains (step.file) || step.earlierCopy.getParentDirectory() != step.file.getParentDirectory())
            return juce::Result::fail ("Not a product file: " + step.file.getFullPathName());

        text << nameOf (stateNames, step.state) << "\t" << nameOf (purposeNames, step.purpose) << "\t" << step.file.getFileName() << "\t"
             << step.earlierCopy.getFileName() << "\n";
    }

    const auto folder = FileSystem::createFolder (journalFile.getParentDirectory());

    if (folder.failed())
        return folder;

    ReplacementFile replacement (journalFile);
    juce::MemoryInputStream content (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    const auto written = replacement.write (content);
    return written.failed() ? written : replacement.putInPlace();
}
