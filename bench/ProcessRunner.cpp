#include "ProcessRunner.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

pid_t ProcessRunner::start (const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;

    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));

    argv.push_back (nullptr);

    pid_t child = 0;

    if (posix_spawnp (&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error ("could not start " + arguments.front());

    return child;
}

bool ProcessRunner::hasEnded (pid_t child)
{
    siginfo_t info {};
    return waitid (P_PID, (id_t) child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

long ProcessRunner::finish (pid_t child)
{
    int status = 0;
    rusage usage {};

    while (wait4 (child, &status, 0, &usage) < 0)
        if (errno != EINTR)
            throw std::runtime_error ("wait4 failed");

    if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        throw std::runtime_error ("a child process failed");

    // Linux counts ru_maxrss in kilobytes.
    return usage.ru_maxrss * 1024L;
}

void ProcessRunner::run (const std::vector<std::string>& arguments)
{
    finish (start (arguments));
}
