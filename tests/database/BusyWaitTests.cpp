#include "DatabaseTestSupport.h"
#include "database/SqliteConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <thread>

namespace
{
    struct BusyCase
    {
        const char* name;
        std::optional<int> releasedAfterMilliseconds; // none: held throughout
        int expectedResult;
        double shortestWait;
        double longestWait;
    };

    void PrintTo (const BusyCase& busy, std::ostream* out)
    {
        *out << busy.name;
    }

    constexpr auto timeout = (double) SqliteConnection::busyTimeoutMilliseconds;

    // A second installer, or the product, has the database's write lock.
    class BusyWait : public DatabaseSandbox, public ::testing::WithParamInterface<BusyCase>
    {
    protected:
        void SetUp() override
        {
            DatabaseSandbox::SetUp();
            ASSERT_EQ (sqlitecheck::exec (dbFile, "CREATE TABLE t (x);"), "");
            ASSERT_TRUE (holder.open (dbFile.getFullPathName(), SQLITE_OPEN_READWRITE).wasOk());
            ASSERT_TRUE (waiter.open (dbFile.getFullPathName(), SQLITE_OPEN_READWRITE).wasOk());
            ASSERT_EQ (sqlite3_exec (holder.get(), "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        }

        /** How the waiter's write ends and how long it took. */
        std::pair<int, double> timedWrite()
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            const auto result = sqlite3_exec (waiter.get(), "INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
            return { result, juce::Time::getMillisecondCounterHiRes() - start };
        }

        SqliteConnection holder, waiter;
    };
}

// The lock is waited for up to the busy timeout, no longer, and taken as
// soon as the holder lets go within it.
TEST_P (BusyWait, LastsUntilReleasedOrTheTimeoutAtMost)
{
    const auto& busy = GetParam();
    std::thread releaser;

    if (busy.releasedAfterMilliseconds)
        releaser = std::thread (
            [this, &busy]
            {
                juce::Thread::sleep (*busy.releasedAfterMilliseconds);
                sqlite3_exec (holder.get(), "COMMIT;", nullptr, nullptr, nullptr);
            });

    const auto [result, waited] = timedWrite();

    if (releaser.joinable())
        releaser.join();

    EXPECT_EQ (result, busy.expectedResult);
    EXPECT_GE (waited, busy.shortestWait);
    EXPECT_LT (waited, busy.longestWait);
}

INSTANTIATE_TEST_SUITE_P (Database, BusyWait,
                          ::testing::Values (BusyCase { "HeldThroughout", std::nullopt, SQLITE_BUSY, timeout - 5, timeout + 2000 },
                                             BusyCase { "ReleasedWithin", 1000, SQLITE_OK, 950, timeout }),
                          [] (const auto& row) { return std::string (row.param.name); });
