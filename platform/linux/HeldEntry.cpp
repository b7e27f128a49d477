#include "../HeldEntry.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Linux has no hold against renaming: the same entry is only looked at
    // again before each use, which narrows the window a swap has but cannot
    // close it.
    class LinuxEntry : public HeldEntry
    {
    public:
        LinuxEntry (int openedDescriptor, bool openedFollowing) : descriptor (openedDescriptor), following (openedFollowing) {}

        ~LinuxEntry() override { ::close (descriptor); }

        Kind kind() const override
        {
            struct stat info;

            if (::fstatat (descriptor, "", &info, AT_EMPTY_PATH) != 0)
                return Kind::missing;

            if (S_ISLNK (info.st_mode))
                return Kind::link;

            return S_ISDIR (info.st_mode) ? Kind::folder : Kind::other;
        }

        juce::String owner() const override
        {
            struct stat info;
            return ::fstatat (descriptor, "", &info, AT_EMPTY_PATH) == 0 ? juce::String ((juce::int64) info.st_uid) : juce::String();
        }

        bool isStillAt (const juce::File& path) const override
        {
            struct stat now, held;
            const auto* name = path.getFullPathName().toRawUTF8();
            const auto found = following ? ::stat (name, &now) : ::lstat (name, &now);

            return found == 0 && ::fstatat (descriptor, "", &held, AT_EMPTY_PATH) == 0 && now.st_dev == held.st_dev
                   && now.st_ino == held.st_ino && (now.st_mode & S_IFMT) == (held.st_mode & S_IFMT);
        }

    private:
        const int descriptor;
        const bool following;
    };

    class MissingEntry : public HeldEntry
    {
    public:
        Kind kind() const override { return Kind::missing; }
        juce::String owner() const override { return {}; }
        bool isStillAt (const juce::File&) const override { return false; }
    };

    std::unique_ptr<HeldEntry> opened (const juce::File& path, int flags, bool following, juce::Result& failure)
    {
        failure = juce::Result::ok();
        const auto descriptor = ::open (path.getFullPathName().toRawUTF8(), O_PATH | O_CLOEXEC | flags);

        if (descriptor >= 0)
            return std::make_unique<LinuxEntry> (descriptor, following);

        if (errno == ENOENT)
            return std::make_unique<MissingEntry>();

        failure = juce::Result::fail (std::strerror (errno));
        return nullptr;
    }
}

std::unique_ptr<HeldEntry> HeldEntry::open (const juce::File& path, Way, juce::Result& failure)
{
    return opened (path, O_NOFOLLOW, false, failure);
}

std::unique_ptr<HeldEntry> HeldEntry::openFollowing (const juce::File& path, Way, juce::Result& failure)
{
    return opened (path, O_DIRECTORY, true, failure);
}

bool HeldEntry::isSystemOwner (const juce::String& owner)
{
    // The installer's own account stands in for the administrator that runs it on Windows.
    return owner == "0" || owner == juce::String ((juce::int64)::geteuid());
}
