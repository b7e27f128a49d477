#include "platform/FolderAccess.h"
#include "support/FolderSandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

namespace
{
    constexpr uid_t root = 0;
    constexpr uid_t nobody = 65534;
    constexpr gid_t nogroup = 65534;

    // A number no account of the machine has.
    constexpr uid_t unknownAccount = 4242;

    struct AccessCase
    {
        const char* name;
        const char* variable;
        const char* desktopUser;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool expected;
    };

    std::ostream& operator<< (std::ostream& stream, const AccessCase& accessCase)
    {
        return stream << accessCase.name;
    }

    const AccessCase accessCases[] = {
        // Root's own rights pass any mode.
        { "nobodyElevated", nullptr, nullptr, root, root, 0555, true },
        { "rootElevatedItself", "SUDO_UID", "0", root, root, 0555, true },
        { "notANumber", "SUDO_UID", "65534x", root, root, 0755, true },
        { "rootsFolder", "SUDO_UID", "65534", root, root, 0755, false },
        { "rootsFolderByPkexec", "PKEXEC_UID", "65534", root, root, 0755, false },
        { "usersOwnFolder", "SUDO_UID", "65534", nobody, nogroup, 0755, true },
        { "usersOwnFolderWithoutTheWriteBit", "SUDO_UID", "65534", nobody, nogroup, 0557, false },
        { "usersGroupMayWrite", "SUDO_UID", "65534", root, nogroup, 0775, true },
        { "everyoneMayWrite", "SUDO_UID", "65534", root, root, 0757, true },
        { "everyoneMayWriteButNotEnter", "SUDO_UID", "65534", root, root, 0756, false },
        { "unknownAccountsOwnFolder", "SUDO_UID", "4242", unknownAccount, root, 0700, true },
        { "unknownAccountWhereEveryoneMayWrite", "SUDO_UID", "4242", root, root, 0777, false },
    };

    class FolderAccessAsRoot : public FolderSandbox, public testing::WithParamInterface<AccessCase>
    {
    protected:
        void SetUp() override
        {
            FolderSandbox::SetUp();

            for (const auto* variable : variables)
                ::unsetenv (variable);
        }

        void TearDown() override
        {
            for (const auto* variable : variables)
                ::unsetenv (variable);

            FolderSandbox::TearDown();
        }

        static constexpr const char* variables[] = { "SUDO_UID", "PKEXEC_UID" };
    };
}

TEST_P (FolderAccessAsRoot, TakesTheRightsOfTheUserWhoElevated)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give the folder away";

    const auto& param = GetParam();
    const auto folder = scratch.getChildFile ("Max MIDI Effect");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto* path = folder.getFullPathName().toRawUTF8();
    ASSERT_EQ (::chown (path, param.owner, param.group), 0);
    ASSERT_EQ (::chmod (path, param.mode), 0);

    if (param.variable != nullptr)
        ::setenv (param.variable, param.desktopUser, 1);

    EXPECT_EQ (FolderAccess::desktopUserMayWrite (folder), param.expected);
}

INSTANTIATE_TEST_SUITE_P (Users, FolderAccessAsRoot, testing::ValuesIn (accessCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
