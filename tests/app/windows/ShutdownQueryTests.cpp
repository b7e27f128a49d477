#include "app/InstallingScope.h"
#include "app/QUIBOR_InstallerApplication.h"
#include "platform/AnsweringPause.h"
#include "support/Sandbox.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <thread>

namespace
{
    class ShutdownQuery : public Sandbox
    {
    protected:
        void TearDown() override
        {
            application->shutdown();
            application.reset();
            Sandbox::TearDown();
        }

        /** Asks the window whether the session may end, from another thread as
            Windows does, while the message thread pauses; the answer, if one came.
        */
        static std::optional<LRESULT> askedWhilePausing (HWND window)
        {
            std::optional<LRESULT> answer;
            std::atomic<bool> asked { false };
            std::thread asker (
                [&]
                {
                    DWORD_PTR result = 0;

                    if (::SendMessageTimeoutW (window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0)
                        answer = (LRESULT) result;

                    asked = true;
                });

            while (! asked)
                AnsweringPause::wait (20);

            asker.join();
            return answer;
        }

        std::unique_ptr<QUIBOR_InstallerApplication> application = std::make_unique<QUIBOR_InstallerApplication>();
    };
}

// Windows' question at shutdown is answered while the run waits, and the
// answer is the quit rule's: no, while the files are written.
TEST_F (ShutdownQuery, IsAnsweredAndRefusedWhileTheFilesAreWritten)
{
    application->initialise ({});
    const auto window = static_cast<HWND> (application->getMainWindow()->getPeer()->getNativeHandle());

    std::optional<LRESULT> answer;
    InstallingScope::around ([&] { answer = askedWhilePausing (window); });

    ASSERT_TRUE (answer.has_value()) << "the window did not answer";
    EXPECT_EQ (*answer, FALSE);
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}
