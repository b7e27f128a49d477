#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Places outside every sandbox (the root, the working folder) where a path
    built on an empty folder would land.

    Another program may have left a file there, so what a test can tell is
    that its own step changed none of them. A file that appeared while the
    test ran is removed again, so that no test leaves one behind.
*/
class UntouchedFiles
{
public:
    explicit UntouchedFiles (std::initializer_list<juce::File> filesToWatch);
    ~UntouchedFiles();

    /** The watched files that the step made, or whose size it changed. */
    juce::StringArray changed() const;

private:
    struct Watched
    {
        juce::File file;
        bool existed;
        juce::int64 size;
    };

    std::vector<Watched> watched;

    JUCE_DECLARE_NON_COPYABLE (UntouchedFiles)
};
