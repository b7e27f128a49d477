#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ProcessRunner
{
    /** Starts a program found on PATH; the child gets the current environment. */
    pid_t start (const std::vector<std::string>& arguments);

    /** True once the child has ended; it stays to be waited for. */
    bool hasEnded (pid_t child);

    /** Waits for the child's end; throws unless it exited with status 0. */
    void finish (pid_t child);

    /** The running child's peak resident memory so far, in bytes. Not the
        rusage of its end: a child started by vfork inherits the starter's peak.
    */
    long peakResidentMemory (pid_t child);

    /** Ends the child at once and waits for it: for programs whose own way
        out would ask a question first.
    */
    void stop (pid_t child);

    /** Waits until the child has used no processor time for a while: its
        page is drawn and it waits for input. Throws when that never comes.
    */
    void waitUntilIdle (pid_t child);

    /** Runs a program to its end; throws unless it exited with status 0. */
    void run (const std::vector<std::string>& arguments);
}
