#pragma once

/** A named point where a test build can end the process abruptly, as a
    power cut or a killed process would. Product builds compile it to nothing.
*/
#if QUIBOR_FAILPOINTS
void failpoint (const char* name);
#define QUIBOR_FAILPOINT(name) failpoint (name)
#else
#define QUIBOR_FAILPOINT(name) static_cast<void> (0)
#endif
