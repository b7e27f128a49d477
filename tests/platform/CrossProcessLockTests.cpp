#include "platform/CrossProcessLock.h"
#include "support/FolderSandbox.h"

#include <atomic>
#include <thread>

namespace
{
    /** Each test takes a lock of its own name, so that nothing else running
        on the machine (other test processes among them) shares it.
    */
    class CrossProcessLockTest : public FolderSandbox
    {
    protected:
        const juce::String name { "QuiborTests.Lock." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) };

        /** Whether another thread gets the lock within the time; Windows
            lets the thread that holds it in again, so the rival has a thread of its own.
        */
        static bool rivalGets (const juce::String& lockName, int timeoutMilliseconds, double* waitedMilliseconds = nullptr)
        {
            std::atomic<bool> got { false };
            std::thread rival (
                [&]
                {
                    const auto start = juce::Time::getMillisecondCounterHiRes();
                    const CrossProcessLock lock (lockName, timeoutMilliseconds);
                    got = lock.isHeld();

                    if (waitedMilliseconds != nullptr)
                        *waitedMilliseconds = juce::Time::getMillisecondCounterHiRes() - start;
                });
            rival.join();
            return got;
        }
    };
}

TEST_F (CrossProcessLockTest, WhileHeldARivalWaitsItsTimeAndGoesWithout)
{
    const CrossProcessLock held (name, 0);
    ASSERT_TRUE (held.isHeld());

    double waited = 0;
    EXPECT_FALSE (rivalGets (name, 300, &waited));
    // A busy machine only makes the wait longer; it never ends early.
    EXPECT_GE (waited, 250.0);
}

TEST_F (CrossProcessLockTest, ARivalWaitingGetsItOnceItIsReleased)
{
    auto held = std::make_unique<CrossProcessLock> (name, 0);
    ASSERT_TRUE (held->isHeld());

    std::atomic<bool> got { false };
    std::atomic<double> askedAt { 0 }, gotAt { 0 };
    std::thread rival (
        [&]
        {
            askedAt = juce::Time::getMillisecondCounterHiRes();
            const CrossProcessLock lock (name, 20000);
            gotAt = juce::Time::getMillisecondCounterHiRes();
            got = lock.isHeld();
        });

    // The lock stays held for a while from the moment the rival asks for
    // it, however late its thread starts: long enough that a rival asking
    // only once would have given up; one that came in meanwhile would show it.
    while (askedAt == 0)
        std::this_thread::yield();

    const auto holdUntil = askedAt + 300;

    while (gotAt == 0 && juce::Time::getMillisecondCounterHiRes() < holdUntil)
        juce::Thread::sleep (10);

    const auto releasedAt = juce::Time::getMillisecondCounterHiRes();
    held.reset();
    rival.join();

    EXPECT_TRUE (got);
    EXPECT_GE (gotAt.load(), releasedAt);
    // It asked well before the release and its wait lasted until then.
    EXPECT_LE (askedAt + 300, releasedAt);
    EXPECT_GE (gotAt - askedAt, 300.0);
}

TEST_F (CrossProcessLockTest, ReleasedOrOfAnotherNameItIsFree)
{
    {
        const CrossProcessLock first (name, 0);
        ASSERT_TRUE (first.isHeld());
        EXPECT_TRUE (rivalGets (name + ".other", 0));
    }

    EXPECT_TRUE (rivalGets (name, 0));
}
