#include "../CrossProcessLock.h"
#include "../AnsweringPause.h"

namespace
{
    // How often a waiting holder asks again; the holder's stages take milliseconds.
    constexpr int retryMilliseconds = 10;
}

// JUCE's lock is a mutex named in the global namespace, which every session
// of the machine sees; Windows hands it on when its holder's process ends.
struct CrossProcessLock::Holder
{
    explicit Holder (const juce::String& name) : lock (name) {}
    ~Holder() { lock.exit(); }

    juce::InterProcessLock lock;
};

// Asked again and again rather than waited for in one call, so that the
// wizard's window keeps answering between the asks.
CrossProcessLock::CrossProcessLock (const juce::String& name, int timeoutMilliseconds)
{
    auto candidate = std::make_unique<Holder> (name);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMilliseconds);

    while (! candidate->lock.enter (0))
    {
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return;

        AnsweringPause::wait (retryMilliseconds);
    }

    holder = std::move (candidate);
}

CrossProcessLock::~CrossProcessLock() = default;
