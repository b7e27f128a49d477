#include "RestartManager.h"

#include <vector>

namespace
{
    template <typename Function>
    Function exported (HMODULE library, const char* name)
    {
        // Through the type that matches every function, as GetProcAddress's own type does not.
        return reinterpret_cast<Function> (reinterpret_cast<void (*)()> (::GetProcAddress (library, name)));
    }

    RestartManager::Calls load()
    {
        // Never the search path: the installer is usually started from a
        // downloads folder, where anyone may have put a library of that name.
        const auto library = ::LoadLibraryExW (L"rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);

        if (library == nullptr)
            return {};

        RestartManager::Calls calls;
        calls.startSession = exported<decltype (calls.startSession)> (library, "RmStartSession");
        calls.registerResources = exported<decltype (calls.registerResources)> (library, "RmRegisterResources");
        calls.getList = exported<decltype (calls.getList)> (library, "RmGetList");
        calls.endSession = exported<decltype (calls.endSession)> (library, "RmEndSession");

        if (calls.startSession == nullptr || calls.registerResources == nullptr || calls.getList == nullptr || calls.endSession == nullptr)
            return {};

        return calls;
    }

    juce::StringArray namesOf (std::vector<RM_PROCESS_INFO>& listed, UINT count)
    {
        juce::StringArray names;

        for (UINT i = 0; i < count && i < listed.size(); ++i)
        {
            const auto name = juce::String (listed[i].strAppName, (size_t) CCH_RM_MAX_APP_NAME).trim();

            if (name.isNotEmpty())
                names.addIfNotAlreadyThere (name);
        }

        return names;
    }

    juce::StringArray programsListed (DWORD session, const juce::File& file, const RestartManager::Calls& calls)
    {
        const auto path = file.getFullPathName();
        LPCWSTR files[] = { path.toWideCharPointer() };

        if (calls.registerResources (session, 1, files, 0, nullptr, 0, nullptr) != ERROR_SUCCESS)
            return {};

        std::vector<RM_PROCESS_INFO> listed;

        // A program may open the file between the call that counts and the one that lists.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            UINT needed = 0;
            auto count = (UINT) listed.size();
            DWORD reasons = 0;
            const auto result = calls.getList (session, &needed, &count, listed.data(), &reasons);

            if (result == ERROR_SUCCESS)
                return namesOf (listed, count);

            if (result != ERROR_MORE_DATA)
                return {};

            listed.resize (needed);
        }

        return {};
    }
}

const RestartManager::Calls& RestartManager::systemCalls()
{
    static const auto calls = load();
    return calls;
}

juce::StringArray RestartManager::programsHolding (const juce::File& file, const Calls& calls)
{
    if (calls.startSession == nullptr)
        return {};

    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};

    if (calls.startSession (&session, 0, key) != ERROR_SUCCESS)
        return {};

    const auto names = programsListed (session, file, calls);
    calls.endSession (session);
    return names;
}
