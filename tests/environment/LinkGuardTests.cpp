#include "environment/Environment.h"
#include "environment/LinkGuard.h"
#include "support/Link.h"
#include "support/Sandbox.h"

#include <ostream>

namespace
{
    struct LinkCase
    {
        const char* name;
        const char* link; // made to point to a folder elsewhere in the sandbox
        const char* dataRoot; // empty: no data root set
        const char* asked;
        const char* found; // empty: no link found
    };

    void PrintTo (const LinkCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    // Paths are relative to the sandbox's scratch folder.
    const LinkCase linkCases[] = {
        { "AtTheRoot", "Root", "Root", "Root/data/quibor.db", "Root" },
        { "TheRootItself", "Root", "Root", "Root", "Root" },
        { "InsideTheTree", "Root/data", "Root", "Root/data/quibor.db", "Root/data" },
        { "TheAskedPath", "Root/data/backup", "Root", "Root/data/backup", "Root/data/backup" },
        { "AboveTheRoot", "Profile", "Profile/Root", "Profile/Root/data/quibor.db", "" },
        { "OnAPathOutsideTheTree", "Outside", "Root", "Outside/data/quibor.db", "" },
        { "APathOutsideTheTreeThatIsOne", "Outside", "Root", "Outside", "Outside" },
        { "WithoutADataRoot", "Outside", "", "Outside/data/quibor.db", "" },
    };

    class LinkWalk : public Sandbox, public testing::WithParamInterface<LinkCase>
    {
    protected:
        juce::File at (const char* relative) const { return *relative == 0 ? juce::File() : scratch.getChildFile (relative); }
    };
}

TEST_P (LinkWalk, StopsAtTheDataRoot)
{
    const auto& c = GetParam();
    const auto elsewhere = scratch.getChildFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.getChildFile ("data/backup").createDirectory().wasOk());
    ASSERT_TRUE (elsewhere.getChildFile ("Root/data/backup").createDirectory().wasOk());

    const auto link = at (c.link);
    ASSERT_TRUE (link.getParentDirectory().createDirectory().wasOk());

    if (! makeLink (elsewhere, link))
        GTEST_SKIP() << "this system does not let the test make a link";

    ASSERT_TRUE (at (c.dataRoot) == juce::File() || at (c.dataRoot).getChildFile ("data").createDirectory().wasOk());
    Environment::setDataRoot (at (c.dataRoot));

    EXPECT_EQ (LinkGuard::firstLinkOn (at (c.asked)), at (c.found));
}

INSTANTIATE_TEST_SUITE_P (Links, LinkWalk, testing::ValuesIn (linkCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
