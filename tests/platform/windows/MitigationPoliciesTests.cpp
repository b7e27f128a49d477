/*
 * Checks which process mitigation policies are asked for and what is reported of the answers.
 * MitigationPolicies::apply takes the system call as a pointer, so the fixture's tests hand it a
 * fake that notes each request, then pass the result to describe and compare the lines. The fake
 * is a plain function and keeps its state in namespace variables, which the fixture resets before
 * each test. The last test goes through ProcessPolicies to the running system instead.
 */
#include "platform/ProcessPolicies.h"
#include "platform/windows/MitigationPolicies.h"
#include "platform/windows/SystemMessage.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace
{
    struct Request
    {
        int kind;
        DWORD flags;
        SIZE_T size;

        bool operator== (const Request& other) const { return kind == other.kind && flags == other.flags && size == other.size; }
    };

    // GoogleTest prints requests through this when the two lists differ; without it a failure
    // would show raw bytes.
    std::ostream& operator<< (std::ostream& stream, const Request& request)
    {
        return stream << "{ policy " << request.kind << ", flags " << request.flags << ", " << request.size << " bytes }";
    }

    // The fake SetProcessMitigationPolicy: it records what it is asked for,
    // and refuses one policy with an error, as Windows does, if told to.
    std::vector<Request> requests;
    // No policy has the number -1, so by default nothing is refused.
    int refusedKind = -1;
    DWORD refusal = ERROR_SUCCESS;

    BOOL WINAPI fakeSetPolicy (PROCESS_MITIGATION_POLICY kind, PVOID buffer, SIZE_T size)
    {
        // Noted before the refusal is decided, so a refused policy counts as asked for too. The
        // flags are read as the first DWORD of the buffer, which has to hold at least four bytes.
        requests.push_back ({ (int) kind, *static_cast<const DWORD*> (buffer), size });

        if ((int) kind != refusedKind)
            return TRUE;

        ::SetLastError (refusal);
        return FALSE;
    }

    class MitigationPolicyRequests : public ::testing::Test
    {
    protected:
        MitigationPolicyRequests()
        {
            requests.clear();
            // The error needs no reset, as it is read only when refusedKind matches.
            refusedKind = -1;
        }

        // The documented values: ProcessRedirectionTrustPolicy with
        // EnforceRedirectionTrust; ProcessImageLoadPolicy with
        // NoRemoteImages, NoLowMandatoryLabelImages and PreferSystem32Images.
        const std::vector<Request> expected { { 16, 0x1, 4 }, { 10, 0x1 | 0x2 | 0x4, 4 } };
    };
}

TEST_F (MitigationPolicyRequests, EachPolicyIsAskedForWithExactlyItsFlags)
{
    const auto lines = MitigationPolicies::describe (MitigationPolicies::apply (fakeSetPolicy));

    EXPECT_EQ (requests, expected);
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (lines[0], "RedirectionGuard (links made by other accounts than administrators'): in effect");
    EXPECT_TRUE (lines[1].startsWith ("Image load policy") && lines[1].endsWith (": in effect")) << lines[1];
}

TEST_F (MitigationPolicyRequests, ARefusalIsReportedWithTheSystemsReasonAndTheOtherPolicyIsStillAskedFor)
{
    struct Case
    {
        int kind;
        DWORD error;
        int refusedLine;
    };

    for (const auto& refused : { Case { 16, ERROR_INVALID_PARAMETER, 0 }, Case { 10, ERROR_ACCESS_DENIED, 1 } })
    {
        SCOPED_TRACE (refused.kind);
        // The fixture is built once for the whole test, not for each turn of the loop, so the
        // first turn's requests would otherwise still be in the list.
        requests.clear();
        refusedKind = refused.kind;
        refusal = refused.error;

        const auto lines = MitigationPolicies::describe (MitigationPolicies::apply (fakeSetPolicy));

        EXPECT_EQ (requests, expected);
        ASSERT_EQ (lines.size(), 2);
        const auto reason = SystemMessage::of (refused.error);
        // With an empty reason the comparison below would pass without any system text in the
        // line.
        ASSERT_TRUE (reason.isNotEmpty());
        EXPECT_TRUE (lines[refused.refusedLine].endsWith (": not in effect, Windows refused it: " + reason + " (error "
                                                          + juce::String ((int) refused.error) + ")"))
            << lines[refused.refusedLine];
        // The index flips between the two lines: 1 - 0 gives 1, and 1 - 1 gives 0.
        EXPECT_TRUE (lines[1 - refused.refusedLine].endsWith (": in effect")) << lines[1 - refused.refusedLine];
    }
}

TEST_F (MitigationPolicyRequests, WithoutTheCallEachPolicyIsReportedNotAvailable)
{
    const auto lines = MitigationPolicies::describe (MitigationPolicies::apply (nullptr));

    ASSERT_EQ (lines.size(), 2);

    for (const auto& line : lines)
        EXPECT_TRUE (line.endsWith (": not available on this Windows")) << line;
}

// Wine answers for itself here, and real Windows for itself: whatever the
// answer, each policy gets its line, and the process goes on loading
// libraries from the system folder.
TEST (ProcessPolicies, TheSystemsAnswerIsNotedForEachPolicyAndTheProcessGoesOn)
{
    // This has to come before apply(), which fills the notes for the process.
    EXPECT_TRUE (ProcessPolicies::notes().isEmpty()) << "notes before anything was asked for";

    ProcessPolicies::apply();
    const auto notes = ProcessPolicies::notes();

    for (const auto& note : notes)
        std::cout << note << std::endl;

    EXPECT_EQ (notes.size(), 2);
    const auto library = ::LoadLibraryW (L"rstrtmgr.dll");
    EXPECT_NE (library, nullptr);
    ::FreeLibrary (library);
}
