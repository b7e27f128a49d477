#include "../FolderAccess.h"
#include "../DesktopUserWriteAccess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
    // sudo and pkexec name the account that elevated; only a process they
    // made root takes their word for it.
    std::optional<uid_t> elevatingUser()
    {
        if (::geteuid() != 0)
            return {};

        for (const auto* name : { "SUDO_UID", "PKEXEC_UID" })
        {
            const auto text = juce::SystemStats::getEnvironmentVariable (name, {});

            if (text.isNotEmpty() && text.containsOnly ("0123456789") && text.getLargeIntValue() != 0)
                return static_cast<uid_t> (text.getLargeIntValue());
        }

        return {};
    }

    // What stands here for the account's token: its groups, which only an
    // account the system knows has.
    std::optional<std::vector<gid_t>> groupsOf (uid_t user)
    {
        passwd entry {};
        passwd* found = nullptr;
        std::vector<char> buffer (16384);

        if (::getpwuid_r (user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
            return {};

        int count = 0;
        ::getgrouplist (entry.pw_name, entry.pw_gid, nullptr, &count);
        std::vector<gid_t> groups (static_cast<size_t> (std::max (count, 1)));

        if (::getgrouplist (entry.pw_name, entry.pw_gid, groups.data(), &count) < 0)
            return {};

        groups.resize (static_cast<size_t> (count));
        return groups;
    }

    // The first class the user falls into decides, as the system's own check
    // does: an owner without the owner's write bit may not write, whatever
    // the others may.
    bool modeGrants (const struct stat& info, uid_t user, const std::vector<gid_t>& groups)
    {
        const auto inGroup = std::find (groups.begin(), groups.end(), info.st_gid) != groups.end();
        const auto shift = info.st_uid == user ? 6 : inGroup ? 3 : 0;
        const auto wanted = static_cast<mode_t> ((S_IWOTH | S_IXOTH) << shift);
        return (info.st_mode & wanted) == wanted;
    }
}

bool FolderAccess::desktopUserMayWrite (const juce::File& folder)
{
    using Account = DesktopUserWriteAccess::Account;

    const auto path = folder.getFullPathName();
    const auto user = elevatingUser();
    struct stat info
    {};
    const auto found = ::stat (path.toRawUTF8(), &info) == 0;

    return DesktopUserWriteAccess::decide ({ user.has_value() ? Account::another : Account::own,
                                             [&]() -> std::optional<bool>
                                             {
                                                 const auto groups = groupsOf (*user);

                                                 if (! groups.has_value())
                                                     return {};

                                                 return found && modeGrants (info, *user, *groups);
                                             },
                                             [&] { return ::faccessat (AT_FDCWD, path.toRawUTF8(), W_OK | X_OK, AT_EACCESS) == 0; },
                                             [&] { return found && info.st_uid == *user; } });
}
