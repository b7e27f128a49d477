#include "ProcessRunner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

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

void ProcessRunner::stop (pid_t child)
{
    kill (child, SIGKILL);
    int status = 0;

    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error ("waitpid failed");
}

namespace
{
    /** User and system time so far, in clock ticks (fields 14 and 15 of stat). */
    long processorTicks (pid_t child)
    {
        std::ifstream stat ("/proc/" + std::to_string (child) + "/stat");
        const std::string text { std::istreambuf_iterator<char> (stat), {} };
        const auto afterName = text.rfind (')');

        if (afterName == std::string::npos)
            throw std::runtime_error ("no processor time for a child process");

        std::istringstream fields (text.substr (afterName + 2));
        std::string field;

        for (int i = 3; i < 14; ++i)
            fields >> field;

        long user = 0, system = 0;
        fields >> user >> system;
        return user + system;
    }
}

void ProcessRunner::waitUntilIdle (pid_t child)
{
    // A tick is 10 ms: a timer that only checks for work stays below one per quiet spell.
    constexpr auto quietSpell = std::chrono::milliseconds (250);
    constexpr auto step = std::chrono::milliseconds (25);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    auto ticks = processorTicks (child);
    auto quietSince = std::chrono::steady_clock::now();

    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (step);
        const auto now = std::chrono::steady_clock::now();
        const auto newTicks = processorTicks (child);

        if (newTicks - ticks > 1)
        {
            ticks = newTicks;
            quietSince = now;
        }
        else if (now - quietSince >= quietSpell)
        {
            return;
        }
    }

    throw std::runtime_error ("a child process never became idle");
}

void ProcessRunner::run (const std::vector<std::string>& arguments)
{
    finish (start (arguments));
}
