#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

#include <restartmanager.h>

/** Asks Windows' Restart Manager which programs hold a file open. */
class RestartManager
{
public:
    /** The four functions used, as the library exports them. */
    struct Calls
    {
        decltype (&::RmStartSession) startSession = nullptr;
        decltype (&::RmRegisterResources) registerResources = nullptr;
        decltype (&::RmGetList) getList = nullptr;
        decltype (&::RmEndSession) endSession = nullptr;
    };

    /** The system's functions, loaded on first use from the system folder
        only; all empty when the library or one of them is missing.
    */
    static const Calls& systemCalls();

    /** The names Windows gives the programs that hold the file, each once,
        in the order listed; empty when nobody is listed or a call fails.
    */
    static juce::StringArray programsHolding (const juce::File& file, const Calls& calls);
};
