#include "../QueuedEventPump.h"

// The Windows message loop takes every queued message itself: nothing waits unseen.
class QueuedEventPump::Checker
{};

QueuedEventPump::QueuedEventPump() = default;

QueuedEventPump::~QueuedEventPump() = default;
