#include "../CountingWindow.h"
#include "platform/AnsweringPause.h"
#include "platform/NativeWindow.h"
#include "platform/RepaintPump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <optional>
#include <thread>

namespace
{
    class Ticks : private juce::Timer
    {
    public:
        Ticks() { startTimer (10); }
        ~Ticks() override { stopTimer(); }

        int count = 0;

    private:
        void timerCallback() override { ++count; }
    };

    /** The processor time the calling thread has taken so far. */
    double threadMilliseconds()
    {
        FILETIME created, exited, kernel, user;
        ::GetThreadTimes (::GetCurrentThread(), &created, &exited, &kernel, &user);
        const auto ticks = [] (FILETIME time) { return (double) ((ULONGLONG) time.dwHighDateTime << 32 | time.dwLowDateTime); };
        return (ticks (kernel) + ticks (user)) / 10000.0;
    }

    HWND handleOf (juce::Component& window)
    {
        return static_cast<HWND> (window.getPeer()->getNativeHandle());
    }
}

// What keeps a window looking alive: its timers (the repaint pump among
// them), JUCE's posted messages and its paints go on while the run pauses.
TEST (AnsweringPauseOnWindows, HandlesTimersPostedMessagesAndPaintsMeanwhile)
{
    std::optional<RepaintPump> pump;

    if (NativeWindow::needsRepaintPump())
        pump.emplace();

    CountingWindow window;
    ASSERT_TRUE (CountingWindow::runLoopUntil ([&] { return window.paints > 0; }));

    const Ticks ticks;
    auto posted = false;
    juce::MessageManager::callAsync ([&] { posted = true; });
    const auto paintsBefore = window.paints;
    window.repaint();

    AnsweringPause::wait (300);

    EXPECT_TRUE (posted);
    EXPECT_GE (ticks.count, 5);
    EXPECT_GT (window.paints, paintsBefore);
}

// Another program's call to the window, as the system's hang check and
// Windows' own shell make, is answered at once rather than after the pause.
TEST (AnsweringPauseOnWindows, AnswersAnotherProgramsCallAtOnce)
{
    CountingWindow window;
    ASSERT_TRUE (CountingWindow::runLoopUntil ([&] { return window.paints > 0; }));
    const auto handle = handleOf (window);

    std::atomic<bool> answered { false };
    std::atomic<double> answerMilliseconds { 0 };
    std::thread caller (
        [&]
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            DWORD_PTR result = 0;
            answered = ::SendMessageTimeoutW (handle, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
            answerMilliseconds = juce::Time::getMillisecondCounterHiRes() - start;
        });

    AnsweringPause::wait (1500);
    caller.join();

    EXPECT_TRUE (answered);
    EXPECT_LT (answerMilliseconds.load(), 500.0);
}

// Input that stays queued keeps the queue's flags raised; the pause must
// still sleep between its looks rather than spin on them.
TEST (AnsweringPauseOnWindows, SleepsWhileInputWaits)
{
    CountingWindow window;
    ASSERT_TRUE (CountingWindow::runLoopUntil ([&] { return window.paints > 0; }));
    ::PostMessageW (handleOf (window), WM_CLOSE, 0, 0);
    ::PostMessageW (handleOf (window), WM_KEYDOWN, VK_SPACE, 0);

    const auto before = threadMilliseconds();
    AnsweringPause::wait (500);

    EXPECT_LT (threadMilliseconds() - before, 150.0) << "the pause kept the processor busy";
}

// Another thread has no window of the wizard's to keep alive: its pause
// only sleeps and leaves its own queue as it is.
TEST (AnsweringPauseOnWindows, OffTheMessageThreadLeavesTheQueueAlone)
{
    auto kept = false;
    std::thread (
        [&]
        {
            MSG message;
            ::PeekMessageW (&message, nullptr, 0, 0, PM_NOREMOVE); // gives the thread its queue
            ::PostThreadMessageW (::GetCurrentThreadId(), WM_APP, 0, 0);
            AnsweringPause::wait (50);
            kept = ::PeekMessageW (&message, nullptr, WM_APP, WM_APP, PM_REMOVE) != 0;
        })
        .join();

    EXPECT_TRUE (kept);
}
