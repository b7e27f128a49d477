#include "../ShutOutFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
    constexpr auto desktopUserVariable = "SUDO_UID";

    // An account every Debian system has, in no group that owns the folder.
    constexpr auto nobody = "65534";
}

ShutOutFolder::ShutOutFolder (const juce::File& folder)
    : earlierDesktopUser (juce::SystemStats::getEnvironmentVariable (desktopUserVariable, {}))
{
    const auto* path = folder.getFullPathName().toRawUTF8();
    inPlace = ::geteuid() == 0 && ::chown (path, 0, 0) == 0 && ::chmod (path, 0755) == 0;
    ::setenv (desktopUserVariable, nobody, 1);
}

ShutOutFolder::~ShutOutFolder()
{
    if (earlierDesktopUser.isEmpty())
        ::unsetenv (desktopUserVariable);
    else
        ::setenv (desktopUserVariable, earlierDesktopUser.toRawUTF8(), 1);
}
