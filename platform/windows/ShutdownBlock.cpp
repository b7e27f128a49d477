#include "../ShutdownBlock.h"
#include "SystemMessage.h"

#include <windows.h>

ShutdownBlock::ShutdownBlock (juce::Component& window, const juce::String& reason)
{
    auto* peer = window.getPeer();
    const auto handle = peer != nullptr ? static_cast<HWND> (peer->getNativeHandle()) : nullptr;

    if (handle == nullptr)
    {
        outcome = juce::Result::fail ("the window is not on the desktop");
        return;
    }

    if (! ::ShutdownBlockReasonCreate (handle, reason.toWideCharPointer()))
    {
        outcome = juce::Result::fail (SystemMessage::of (::GetLastError()));
        return;
    }

    blockedWindow = handle;
}

ShutdownBlock::~ShutdownBlock()
{
    if (blockedWindow != nullptr)
        ::ShutdownBlockReasonDestroy (static_cast<HWND> (blockedWindow));
}
