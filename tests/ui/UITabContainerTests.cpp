#include "Pixels.h"
#include "install/InstallSettings.h"
#include "ui/Theme.h"
#include "ui/UITabContainer.h"

#include <gtest/gtest.h>

namespace
{
    class TestPage : public UITab
    {
    public:
        TestPage (Theme& themeToUse, InstallSettings& settingsToUse, const juce::String& pageTitle,
                  std::vector<int>* deletionsToRecord = nullptr, int pageId = 0)
            : UITab ("UITabTest", themeToUse, settingsToUse, pageTitle, "A page for the tests"), deletions (deletionsToRecord), id (pageId)
        {
            addAndMakeVisible (choice);
            choice.setBounds (20, 60, 100, 20);
        }

        // A page that is told of its deletion reports a change on its way out,
        // as a page whose children let go of it may.
        ~TestPage() override
        {
            if (deletions == nullptr)
                return;

            deletions->push_back (id);
            notifyTabChanged();
        }

        bool isValid() const override { return true; }

        void refresh() override
        {
            ++refreshes;
            UITab::refresh();
        }

        void announceChange() { notifyTabChanged(); }

        juce::ToggleButton choice { "uiChoice" };
        int refreshes = 0;

    private:
        std::vector<int>* deletions;
        int id;
    };

    class Container : public testing::Test
    {
    protected:
        void SetUp() override
        {
            theme.setDefaults();
            rebuild();
        }

        // Three pages: the second is the install page, the third the final one.
        void rebuild()
        {
            container = std::make_unique<UITabContainer> (theme, settings);
            pages.clear();
            callbacks = 0;
            container->setSize (600, 360);

            for (int i = 0; i < 3; ++i)
            {
                auto page = std::make_unique<TestPage> (theme, settings, "Page " + juce::String (i));
                pages.push_back (page.get());
                container->addTab (std::move (page), i == 1, i == 2);
            }

            container->onTabChanged = [this] { ++callbacks; };
        }

        std::vector<int> refreshCounts() const
        {
            std::vector<int> counts;

            for (auto* page : pages)
                counts.push_back (page->refreshes);

            return counts;
        }

        Theme theme;
        InstallSettings settings;
        std::unique_ptr<UITabContainer> container;
        std::vector<TestPage*> pages;
        int callbacks = 0;
    };
}

TEST_F (Container, SwitchesRefreshAndCallBackOnlyOnARealChange)
{
    struct SwitchCase
    {
        std::vector<int> shown;
        std::vector<int> refreshes;
        int callbacks;
        int current;
    };

    const SwitchCase cases[] = {
        { {}, { 0, 0, 0 }, 0, -1 },
        { { 0 }, { 1, 0, 0 }, 1, 0 },
        { { 0, 0 }, { 1, 0, 0 }, 1, 0 },
        { { 0, 1, 1, 0 }, { 2, 1, 0 }, 3, 0 },
        { { 0, 1, 2, 1 }, { 1, 2, 1 }, 4, 1 },
        { { 0, 3, -1 }, { 1, 0, 0 }, 1, 0 },
    };

    for (const auto& c : cases)
    {
        rebuild();

        for (const auto index : c.shown)
            container->showTab (index);

        const auto trace = ::testing::PrintToString (c.shown);
        EXPECT_EQ (refreshCounts(), c.refreshes) << trace;
        EXPECT_EQ (callbacks, c.callbacks) << trace;
        EXPECT_EQ (container->getCurrentIndex(), c.current) << trace;
        EXPECT_EQ (container->getNumChildComponents(), c.current < 0 ? 0 : 1) << trace;

        if (c.current >= 0)
        {
            EXPECT_EQ (container->getChildComponent (0), pages[(size_t) c.current]) << trace;
        }
    }
}

TEST_F (Container, ThePageIsSizedRefreshedAndShownBeforeTheCallback)
{
    bool sawPageReady = false;
    container->onTabChanged = [&]
    {
        sawPageReady = pages[1]->getParentComponent() == container.get() && pages[1]->isVisible()
                       && pages[1]->getBounds() == juce::Rectangle<int> (0, 0, 600, 360) && pages[1]->refreshes == 1
                       && container->getCurrentIndex() == 1;
    };

    container->showTab (1);
    EXPECT_TRUE (sawPageReady);
}

TEST_F (Container, GoingBackReattachesTheEarlierPageWithItsState)
{
    container->showTab (0);
    pages[0]->choice.setToggleState (true, juce::dontSendNotification);
    container->showTab (1);

    EXPECT_EQ (pages[0]->getParentComponent(), nullptr);
    EXPECT_TRUE (pages[0]->isVisible()) << "a detached page is not hidden";

    container->showTab (0);

    EXPECT_EQ (pages[0]->getParentComponent(), container.get());
    EXPECT_EQ (pages[1]->getParentComponent(), nullptr);
    EXPECT_TRUE (pages[0]->choice.getToggleState());
}

TEST_F (Container, AddingSetsTheRoleFlagsAndGivesAccessByIndex)
{
    ASSERT_EQ (container->getNumTabs(), 3);
    EXPECT_EQ (container->getName(), "uiTabContainer");

    const std::tuple<int, bool, bool> flags[] = { { 0, false, false }, { 1, true, false }, { 2, false, true } };

    for (const auto& [index, install, final] : flags)
    {
        EXPECT_EQ (container->getTab (index), pages[(size_t) index]);
        EXPECT_EQ (pages[(size_t) index]->isInstallPage, install) << index;
        EXPECT_EQ (pages[(size_t) index]->isFinalPage, final) << index;
        EXPECT_EQ (pages[(size_t) index]->getParentComponent(), nullptr) << "not a child before it is shown";
    }

    EXPECT_EQ (container->getTab (-1), nullptr);
    EXPECT_EQ (container->getTab (3), nullptr);
}

TEST_F (Container, PageNotificationsRunTheCallbackWhenThereIsOne)
{
    pages[2]->announceChange();
    EXPECT_EQ (callbacks, 1) << "a page that is not shown still reports";

    container->onTabChanged = nullptr;
    pages[2]->announceChange();
    container->showTab (1);
    EXPECT_EQ (callbacks, 1);
}

namespace
{
    struct Recorder : UITab::Listener
    {
        Recorder (std::vector<std::string>& logToFill, std::string listenerName) : log (logToFill), name (std::move (listenerName)) {}

        void tabChanged (UITab*) override
        {
            log.push_back (name);

            if (onCall)
                onCall();
        }

        std::vector<std::string>& log;
        std::string name;
        std::function<void()> onCall;
    };
}

TEST (UITabContainerLifetime, DeletesItsPagesInOrderAndStopsListeningToEachFirst)
{
    Theme theme;
    InstallSettings settings;
    std::vector<int> deletions;
    std::vector<std::string> heard;
    Recorder observer (heard, "observer");
    int containerCallbacks = 0;

    {
        UITabContainer container (theme, settings);

        for (int i = 0; i < 3; ++i)
            container.addTab (std::make_unique<TestPage> (theme, settings, "Page", &deletions, i), false, false);

        container.getTab (0)->addListener (&observer);
        container.showTab (1);
        container.onTabChanged = [&containerCallbacks] { ++containerCallbacks; };
    }

    EXPECT_EQ (deletions, (std::vector<int> { 0, 1, 2 }));
    // The pages' last reports reach their other listeners, never the container being deleted.
    EXPECT_EQ (heard, (std::vector<std::string> { "observer" }));
    EXPECT_EQ (containerCallbacks, 0);
}

TEST (UITabListeners, LastRegisteredFirstOnceEachAndRemovalDuringACallSkips)
{
    Theme theme;
    InstallSettings settings;
    TestPage page (theme, settings, "Page");
    std::vector<std::string> log;
    Recorder first (log, "first"), second (log, "second"), third (log, "third");

    page.addListener (&first);
    page.addListener (&second);
    page.addListener (&second);
    page.addListener (&third);
    page.announceChange();
    EXPECT_EQ (log, (std::vector<std::string> { "third", "second", "first" }));

    log.clear();
    third.onCall = [&] { page.removeListener (&second); };
    page.announceChange();
    EXPECT_EQ (log, (std::vector<std::string> { "third", "first" }));

    log.clear();
    page.removeListener (&third);
    page.announceChange();
    EXPECT_EQ (log, (std::vector<std::string> { "first" }));
}

TEST (UITabPainting, TheContainerFillsItsBackground)
{
    Theme theme;
    theme.setDefaults();
    InstallSettings settings;
    UITabContainer container (theme, settings);
    container.setSize (600, 360);

    const auto image = snapshot (container);

    for (const auto& [x, y] : { std::pair (0, 0), std::pair (599, 359), std::pair (300, 20) })
        EXPECT_EQ (argbAt (image, x, y), "FF303030");
}

TEST (UITabPainting, TheTitleStaysInItsBandInTheTitleColour)
{
    Theme theme;
    theme.setDefaults();
    InstallSettings settings;
    const juce::Rectangle<int> band (12, 12, 576, 20);

    struct TitleCase
    {
        const char* name;
        juce::String title;
        bool cutOff;
    };

    const TitleCase cases[] = {
        { "short title", "Licence Agreement", false },
        { "title wider than the band", juce::String::repeatedString ("Installation Options ", 12), true },
    };

    for (const auto& [name, title, cutOff] : cases)
    {
        SCOPED_TRACE (name);
        TestPage page (theme, settings, title);
        page.removeChildComponent (&page.choice);
        page.setSize (600, 360);

        const auto image = snapshot (page);
        int strongPixels = 0;
        int leftmost = 600;
        int rightmost = -1;

        for (int y = 0; y < 360; ++y)
        {
            for (int x = 0; x < 600; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (pixel.getAlpha() == 0)
                    continue;

                ASSERT_TRUE (band.contains (x, y)) << "painted outside the band at " << x << ", " << y;
                leftmost = juce::jmin (leftmost, x);
                rightmost = juce::jmax (rightmost, x);

                if (pixel.getAlpha() > 0xC0)
                {
                    ++strongPixels;
                    EXPECT_NEAR (pixel.getRed(), 0xE2, 3) << x << ", " << y;
                    EXPECT_NEAR (pixel.getGreen(), 0x85, 3) << x << ", " << y;
                    EXPECT_NEAR (pixel.getBlue(), 0x15, 3) << x << ", " << y;
                }
            }
        }

        EXPECT_GT (strongPixels, 10);
        EXPECT_NEAR (leftmost - 12, 588 - rightmost, 12) << "centred";

        if (cutOff)
        {
            // Cut off at a letter, not ended in "...": the last columns hold
            // part of a letter, taller than any dot.
            int top = 360;
            int bottom = -1;

            for (int x = rightmost - 5; x <= rightmost; ++x)
            {
                for (int y = 0; y < 360; ++y)
                {
                    if (image.getPixelAt (x, y).getAlpha() > 0x80)
                    {
                        top = juce::jmin (top, y);
                        bottom = juce::jmax (bottom, y);
                    }
                }
            }

            EXPECT_GT (bottom - top, 4) << "ends in dots";
        }
    }
}
