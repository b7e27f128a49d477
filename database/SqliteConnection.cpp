#include "SqliteConnection.h"
#include "platform/AnsweringPause.h"

#include <sqlite3.h>

#include <cmath>

void SqliteConnection::Closer::operator() (sqlite3* handle) const noexcept
{
    // Unlike sqlite3_close, this never leaves the connection open: one still
    // busy is closed as soon as its last statement ends.
    sqlite3_close_v2 (handle);
}

juce::Result SqliteConnection::open (const juce::String& path, int flags)
{
    close();

    sqlite3* opened = nullptr;
    const auto result = sqlite3_open_v2 (path.toRawUTF8(), &opened, flags, nullptr);
    connection.reset (opened);

    if (result != SQLITE_OK)
    {
        // The message is read before the failed connection goes.
        const auto failure = juce::Result::fail (describeError (result));
        close();
        return failure;
    }

    sqlite3_busy_handler (connection.get(), waitWhileBusy, busySince.get());
    return juce::Result::ok();
}

int SqliteConnection::waitWhileBusy (void* waitStarted, int callsBefore)
{
    auto& since = *static_cast<double*> (waitStarted);
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (callsBefore == 0)
        since = now;

    const auto left = since + busyTimeoutMilliseconds - now;

    if (left <= 0)
        return 0;

    AnsweringPause::wait (juce::jmin (busyRetryMilliseconds, (int) std::ceil (left)));
    return 1;
}

void SqliteConnection::close()
{
    connection.reset();
}

juce::String SqliteConnection::describeError (int result) const
{
    return describeError (connection.get(), result);
}

juce::String SqliteConnection::describeError (sqlite3* handle, int result)
{
    const auto hasOwnError = handle != nullptr && sqlite3_errcode (handle) != SQLITE_OK;
    const auto* message = hasOwnError ? sqlite3_errmsg (handle) : sqlite3_errstr (result);
    const auto code = hasOwnError ? sqlite3_extended_errcode (handle) : result;
    return juce::String::fromUTF8 (message) + " (SQLite code " + juce::String (code) + ")";
}
