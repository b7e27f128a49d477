#include "../FileSystem.h"
#include "../FolderPins.h"
#include "../TransientHold.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr auto anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

    bool statOf (const juce::File& path, struct stat& info)
    {
        return path.getFullPathName().isNotEmpty() && ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0;
    }

    bool containsReadOnlyFile (const juce::File& path)
    {
        if (FileSystem::isReadOnlyFile (path))
            return true;

        if (! path.isDirectory() || path.isSymbolicLink())
            return false;

        for (const auto& entry :
             juce::RangedDirectoryIterator (path, false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
            if (containsReadOnlyFile (entry.getFile()))
                return true;

        return false;
    }

    juce::Result renamed (const juce::File& from, const juce::File& to, unsigned int flags)
    {
        if (::renameat2 (AT_FDCWD, from.getFullPathName().toRawUTF8(), AT_FDCWD, to.getFullPathName().toRawUTF8(), flags) != 0)
            return juce::Result::fail (std::strerror (errno));

        // The new name is only safe from a power cut once the folder is written.
        const auto folder = ::open (to.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);

        if (folder >= 0)
        {
            ::fsync (folder);
            ::close (folder);
        }

        return juce::Result::ok();
    }

    /** Whether nobody holds the file, or its holder let go within TransientHold's time. */
    bool letGoInTime (const juce::File& file)
    {
        return TransientHold::waitOut ([&file]
                                       { return FileSystem::isHeld (file) ? TransientHold::Attempt::held : TransientHold::Attempt::done; });
    }
}

bool FileSystem::exists (const juce::File& path)
{
    struct stat info;
    return statOf (path, info);
}

bool FileSystem::isFile (const juce::File& path)
{
    struct stat info;
    return statOf (path, info) && ! S_ISDIR (info.st_mode);
}

bool FileSystem::isReadOnlyFile (const juce::File& path)
{
    struct stat info;
    return statOf (path, info) && ! S_ISDIR (info.st_mode) && (info.st_mode & anyWriteBit) == 0;
}

bool FileSystem::deleteRecursively (const juce::File& path)
{
    if (FolderPins::checkBeforeUse (path).failed())
        return false;

    // Windows refuses the whole deletion when it meets a read-only file.
    if (containsReadOnlyFile (path))
        return false;

    return path.deleteRecursively();
}

bool FileSystem::deleteFile (const juce::File& path)
{
    if (FolderPins::checkBeforeUse (path).failed())
        return false;

    if (isReadOnlyFile (path))
        return false;

    return path.deleteFile();
}

juce::Result FileSystem::removeFile (const juce::File& file)
{
    if (isReadOnlyFile (file))
        return juce::Result::fail (std::strerror (EACCES));

    // Windows deletes no file that is held against deletion.
    const auto free = letGoInTime (file);

    if (! free)
        return juce::Result::fail (std::strerror (EBUSY));

    return deleteFile (file) ? juce::Result::ok() : juce::Result::fail (std::strerror (errno));
}

bool FileSystem::isFolder (const juce::File& path)
{
    struct stat info;
    return path.getFullPathName().isNotEmpty() && ::stat (path.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
}

bool FileSystem::isLink (const juce::File& path)
{
    struct stat info;
    return statOf (path, info) && S_ISLNK (info.st_mode);
}

int FileSystem::hardLinkCount (const juce::File& file)
{
    struct stat info;
    if (! statOf (file, info))
        return 0;

    // A folder's count is that of the folders in it.
    return S_ISDIR (info.st_mode) ? 1 : (int) info.st_nlink;
}

bool FileSystem::isRegularFile (const juce::File& path)
{
    struct stat info;
    return statOf (path, info) && S_ISREG (info.st_mode);
}

juce::Result FileSystem::canRemove (const juce::File& file)
{
    if (isReadOnlyFile (file))
        return juce::Result::fail (std::strerror (EACCES));

    return letGoInTime (file) ? juce::Result::ok() : juce::Result::fail (std::strerror (EBUSY));
}

bool FileSystem::isHeld (const juce::File& file)
{
    if (! isRegularFile (file))
        return false;

    // Non-blocking, so that a pipe put in the file's place cannot stall the check.
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    const auto held = ::flock (descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close (descriptor);
    return held;
}

juce::StringArray FileSystem::programsHolding (const juce::File&)
{
    return {};
}

juce::Result FileSystem::moveInPlaceOf (const juce::File& replacement, const juce::File& target)
{
    const auto folderHeld = FolderPins::checkBeforeUse (target);

    if (folderHeld.failed())
        return folderHeld;

    // Windows refuses to replace a read-only file, or one held against deletion.
    if (isReadOnlyFile (target))
        return juce::Result::fail (std::strerror (EACCES));

    if (! letGoInTime (target))
        return juce::Result::fail (std::strerror (EBUSY));

    return renamed (replacement, target, 0);
}

juce::Result FileSystem::rename (const juce::File& file, const juce::File& newName)
{
    const auto folderHeld = FolderPins::checkBeforeUse (newName);

    if (folderHeld.failed())
        return folderHeld;

    // Windows renames no file that is held against deletion.
    if (! letGoInTime (file))
        return juce::Result::fail (std::strerror (EBUSY));

    return renamed (file, newName, RENAME_NOREPLACE);
}

int FileSystem::pathLength (const juce::File& path)
{
    return (int) path.getFullPathName().getNumBytesAsUTF8();
}

int FileSystem::longestPath()
{
    return PATH_MAX - 1;
}

bool FileSystem::isFullPath (const juce::String& path)
{
    return path.startsWithChar ('/');
}
