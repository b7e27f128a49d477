#include "../FileSystem.h"

#include <windows.h>

namespace
{
    DWORD attributesOf (const juce::File& path)
    {
        if (path.getFullPathName().isEmpty())
            return INVALID_FILE_ATTRIBUTES;

        return ::GetFileAttributesW (path.getFullPathName().toWideCharPointer());
    }
}

bool FileSystem::exists (const juce::File& path)
{
    return attributesOf (path) != INVALID_FILE_ATTRIBUTES;
}

bool FileSystem::isFile (const juce::File& path)
{
    const auto attributes = attributesOf (path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileSystem::isReadOnlyFile (const juce::File& path)
{
    return isFile (path) && (attributesOf (path) & FILE_ATTRIBUTE_READONLY) != 0;
}

juce::Result FileSystem::createFolder (const juce::File& folder)
{
    return folder.createDirectory();
}

bool FileSystem::deleteRecursively (const juce::File& path)
{
    return path.deleteRecursively();
}

bool FileSystem::deleteFile (const juce::File& path)
{
    return path.deleteFile();
}

bool FileSystem::isLink (const juce::File& path)
{
    const auto attributes = attributesOf (path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool FileSystem::isRegularFile (const juce::File& path)
{
    constexpr DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    const auto attributes = attributesOf (path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & notPlain) == 0;
}
