#include "../CrossProcessLock.h"

// JUCE's lock is a mutex named in the global namespace, which every session
// of the machine sees; Windows hands it on when its holder's process ends.
struct CrossProcessLock::Holder
{
    explicit Holder (const juce::String& name) : lock (name) {}
    ~Holder() { lock.exit(); }

    juce::InterProcessLock lock;
};

CrossProcessLock::CrossProcessLock (const juce::String& name, int timeoutMilliseconds)
{
    auto candidate = std::make_unique<Holder> (name);

    if (candidate->lock.enter (timeoutMilliseconds))
        holder = std::move (candidate);
}

CrossProcessLock::~CrossProcessLock() = default;
