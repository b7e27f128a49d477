#include "../AnsweringPause.h"

#include <juce_events/juce_events.h>

#include <windows.h>

#include <algorithm>

namespace
{
    // The longest the thread leaves its queue unread while it pauses.
    constexpr ULONGLONG sliceMilliseconds = 15;

    struct MessageRange
    {
        UINT first;
        UINT last;
    };

    // Every message but the user's: the close request and the quit message,
    // the non-client area's mouse, raw input, keys, the system menu's
    // commands, the mouse, touch, pens and dropped files, hot keys. Those
    // may be posted by the system or by a test alike, so the range tells
    // them, not the way they came. Painting, timers and JUCE's own posted
    // messages lie in between.
    constexpr MessageRange answeredRanges[] = {
        { 0, WM_CLOSE - 1 },
        { WM_QUIT + 1, WM_NCMOUSEMOVE - 1 },
        { WM_UNICHAR + 1, WM_SYSCOMMAND - 1 },
        { WM_SYSCOMMAND + 1, WM_MOUSEFIRST - 1 },
        { WM_MOUSELEAVE + 1, WM_HOTKEY - 1 },
        { WM_HOTKEY + 1, 0xFFFFFFFF },
    };

    // Sent messages are handled by every look at the queue; these flags add
    // only what is posted or painted, never the input queue.
    constexpr UINT answeredKinds = PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE | PM_QS_PAINT;
    constexpr DWORD wakingKinds = QS_SENDMESSAGE | QS_POSTMESSAGE | QS_PAINT | QS_TIMER;

    bool isOnMessageThread()
    {
        const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        return messageManager != nullptr && messageManager->isThisTheMessageThread();
    }

    /** Handles what waits of the answered messages, until the deadline. */
    void answerWaiting (ULONGLONG deadline)
    {
        for (const auto& range : answeredRanges)
        {
            MSG message;

            while (::GetTickCount64() < deadline && ::PeekMessageW (&message, nullptr, range.first, range.last, PM_REMOVE | answeredKinds))
                ::DispatchMessageW (&message);
        }
    }

    // Each look at the queue marks what waits there as seen, and the wait
    // ends only for what comes after: the input left queued does not end
    // it again and again. The slice bounds the delay of a message that came
    // while another range was looked at.
    void answerUntil (ULONGLONG deadline)
    {
        for (;;)
        {
            answerWaiting (deadline);
            const auto now = ::GetTickCount64();

            if (now >= deadline)
                return;

            ::MsgWaitForMultipleObjects (0, nullptr, FALSE, (DWORD) std::min (deadline - now, sliceMilliseconds), wakingKinds);
        }
    }
}

void AnsweringPause::wait (int milliseconds)
{
    if (! isOnMessageThread())
    {
        juce::Thread::sleep (milliseconds);
        return;
    }

    answerUntil (::GetTickCount64() + (ULONGLONG) std::max (0, milliseconds));
}
