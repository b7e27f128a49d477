#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

/** Keeps hold of something a test holds against the code under test (an open
    file, a database connection), and lets go of it after the given time from
    a thread of its own, or without a time only when it ends itself.
*/
class ReleasedLater
{
public:
    ReleasedLater (std::shared_ptr<void> heldThing, std::optional<std::chrono::milliseconds> after) : held (std::move (heldThing))
    {
        if (after.has_value())
            release = std::thread (
                [this, after]
                {
                    std::this_thread::sleep_for (*after);
                    held.reset();
                });
    }

    ~ReleasedLater()
    {
        if (release.joinable())
            release.join();

        held.reset();
    }

    ReleasedLater (const ReleasedLater&) = delete;
    ReleasedLater& operator= (const ReleasedLater&) = delete;

private:
    std::shared_ptr<void> held;
    std::thread release;
};
