#include "UntouchedFiles.h"

UntouchedFiles::UntouchedFiles (std::initializer_list<juce::File> filesToWatch)
{
    for (const auto& file : filesToWatch)
        watched.push_back ({ file, file.exists(), file.getSize() });
}

UntouchedFiles::~UntouchedFiles()
{
    for (const auto& place : watched)
        if (! place.existed)
            place.file.deleteFile();
}

juce::StringArray UntouchedFiles::changed() const
{
    juce::StringArray result;

    for (const auto& place : watched)
        if (place.file.exists() != place.existed || place.file.getSize() != place.size)
            result.add (place.file.getFullPathName());

    return result;
}
