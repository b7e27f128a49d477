#include "ProcessRunner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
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

void ProcessRunner::finish (pid_t child)
{
    int status = 0;

    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error ("waitpid failed");

    if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        throw std::runtime_error ("a child process failed");
}

long ProcessRunner::peakResidentMemory (pid_t child)
{
    std::ifstream status ("/proc/" + std::to_string (child) + "/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::stol (line.substr (6)) * 1024L;

    throw std::runtime_error ("no peak memory for a child process");
}

void ProcessRunner::run (const std::vector<std::string>& arguments)
{
    finish (start (arguments));
}
