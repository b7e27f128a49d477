#include "install/FileInstallation.h"
#include "platform/windows/RestartManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** What the Restart Manager answers in one case. */
    struct Answer
    {
        DWORD start = ERROR_SUCCESS;
        DWORD registration = ERROR_SUCCESS;
        DWORD list = ERROR_SUCCESS;
        std::vector<const wchar_t*> programs;
    };

    struct Session
    {
        const Answer* answer = nullptr;
        int open = 0;
        juce::String registered;
    };

    Session session;

    DWORD WINAPI startSession (DWORD* handle, DWORD, WCHAR[])
    {
        if (session.answer->start != ERROR_SUCCESS)
            return session.answer->start;

        *handle = 7;
        ++session.open;
        return ERROR_SUCCESS;
    }

    DWORD WINAPI registerResources (DWORD handle, UINT count, LPCWSTR files[], UINT, RM_UNIQUE_PROCESS[], UINT, LPCWSTR[])
    {
        EXPECT_EQ (handle, 7u);

        if (count == 1)
            session.registered = files[0];

        return session.answer->registration;
    }

    const auto inUse = juce::File ("C:\\Program Files\\Common Files\\VST3\\Quibor.vst3");

    // Like the system, it asks for room first and fills what it was given;
    // and it lists the holders of the files registered in the session only.
    DWORD WINAPI getList (DWORD, UINT* needed, UINT* count, RM_PROCESS_INFO listed[], LPDWORD reasons)
    {
        if (session.answer->list != ERROR_SUCCESS)
            return session.answer->list;

        *needed = session.registered == inUse.getFullPathName() ? (UINT) session.answer->programs.size() : 0;
        *reasons = 0;

        if (*count < *needed)
            return ERROR_MORE_DATA;

        for (UINT i = 0; i < *needed; ++i)
        {
            listed[i] = {};
            wcsncpy (listed[i].strAppName, session.answer->programs[i], CCH_RM_MAX_APP_NAME);
        }

        *count = *needed;
        return ERROR_SUCCESS;
    }

    DWORD WINAPI endSession (DWORD handle)
    {
        EXPECT_EQ (handle, 7u);
        --session.open;
        return ERROR_SUCCESS;
    }

    const RestartManager::Calls scripted { startSession, registerResources, getList, endSession };

    const juce::String somebody ("It is in use by another program, such as a DAW that has loaded it. Close it, then install again.");

    struct InUseCase
    {
        const char* name;
        Answer answer;
        RestartManager::Calls calls;
        juce::String paragraph;
    };

    void PrintTo (const InUseCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const InUseCase inUseCases[] = {
        { "OneProgram",
          { ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, { L"Ableton Live 12 Suite" } },
          scripted,
          "It is in use by Ableton Live 12 Suite. Close it, then install again." },
        { "TwoPrograms",
          { ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, { L"Ableton Live 12 Suite", L"Bitwig Studio" } },
          scripted,
          "It is in use by Ableton Live 12 Suite and Bitwig Studio. Close them, then install again." },
        // Two windows of one program, and a service that has no name for a user.
        { "OneProgramTwice",
          { ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, { L"REAPER", L"", L"REAPER" } },
          scripted,
          "It is in use by REAPER. Close it, then install again." },
        { "NobodyListed", { ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, {} }, scripted, somebody },
        { "NoSession", { ERROR_SEM_TIMEOUT, ERROR_SUCCESS, ERROR_SUCCESS, {} }, scripted, somebody },
        { "RegistrationFails", { ERROR_SUCCESS, ERROR_BAD_ARGUMENTS, ERROR_SUCCESS, { L"Ableton Live 12 Suite" } }, scripted, somebody },
        { "ListFails", { ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED, { L"Ableton Live 12 Suite" } }, scripted, somebody },
        { "NoLibrary", { ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, { L"Ableton Live 12 Suite" } }, {}, somebody },
    };

    class InUseText : public testing::TestWithParam<InUseCase>
    {};
}

TEST_P (InUseText, NamesWhatTheRestartManagerListsOrSpeaksOfADaw)
{
    session = { &GetParam().answer, 0, {} };

    EXPECT_EQ (inUseParagraph (RestartManager::programsHolding (inUse, GetParam().calls)), GetParam().paragraph);
    EXPECT_EQ (session.open, 0) << "a session was left open";
}

INSTANTIATE_TEST_SUITE_P (Install, InUseText, testing::ValuesIn (inUseCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
