#pragma once

#include <juce_core/juce_core.h>

#include <memory>

struct sqlite3;

/** One SQLite connection, owned: it is closed when the object goes or is
    opened again, on every path.
*/
class SqliteConnection
{
public:
    /** How long a statement waits for another connection's lock before it
        fails: the product or a second installer holds one only for moments.
        The window keeps answering meanwhile (AnsweringPause).
    */
    static constexpr int busyTimeoutMilliseconds = 5000;

    /** How often a waiting statement asks for the lock again. */
    static constexpr int busyRetryMilliseconds = 10;

    /** Opens the file with SQLite's open flags and the busy timeout, closing
        what was open before. A connection that SQLite hands back with an
        error is released at once, so that later statements fail on an empty
        one; the failure carries SQLite's description.
    */
    juce::Result open (const juce::String& path, int flags);

    void close();

    bool isOpen() const noexcept { return connection != nullptr; }

    /** The raw handle for SQLite's functions; null while nothing is open. */
    sqlite3* get() const noexcept { return connection.get(); }

    /** SQLite's message and extended code for the connection's last failure,
        or for the result code when the connection holds none (or is empty).
    */
    juce::String describeError (int result) const;

    /** As above, for a connection not owned here (which may be null). */
    static juce::String describeError (sqlite3* connection, int result);

private:
    /** SQLite's busy handler: pauses and asks again, until busyTimeoutMilliseconds
        have passed since the lock was first found taken. */
    static int waitWhileBusy (void* waitStarted, int callsBefore);

    struct Closer
    {
        void operator() (sqlite3* handle) const noexcept;
    };

    std::unique_ptr<sqlite3, Closer> connection;

    // When the current wait for a lock began; SQLite counts its calls anew
    // for each lock, but gives no time. On the heap, so that the handler's
    // pointer to it stays right when the object moves.
    std::unique_ptr<double> busySince = std::make_unique<double> (0.0);
};
