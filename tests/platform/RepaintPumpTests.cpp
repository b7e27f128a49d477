#include "platform/NativeWindow.h"
#include "platform/RepaintPump.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    class CountingWindow : public juce::Component
    {
    public:
        CountingWindow()
        {
            setSize (200, 100);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkgrey);
            ++paints;
        }

        int paints = 0;
    };

    bool runLoopUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 10000 && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }
}

// Where JUCE waits for a display refresh that the system never reports, a
// window kept its first frame: every later change stayed invisible.
TEST (RepaintPump, AWindowIsDrawnAgainAfterEveryChange)
{
    std::optional<RepaintPump> pump;

    if (NativeWindow::needsRepaintPump())
        pump.emplace();

    CountingWindow window;
    ASSERT_TRUE (runLoopUntil ([&] { return window.paints > 0; })) << "the first frame was never drawn";

    for (int change = 0; change < 3; ++change)
    {
        const auto paintsBefore = window.paints;
        window.repaint();
        ASSERT_TRUE (runLoopUntil ([&] { return window.paints > paintsBefore; })) << "change " << change << " was never drawn";
    }
}
