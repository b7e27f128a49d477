#include "platform/DesktopUserWriteAccess.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
    using Account = DesktopUserWriteAccess::Account;

    enum class Token
    {
        mayWrite,
        mayNotWrite,
        none
    };

    struct AccessCase
    {
        const char* name;
        Account account;
        Token token;
        bool ownRights;
        bool ownedByTheUser;
        bool expected;
        bool asksTheToken;
        bool asksOwnRights;
        bool asksTheOwner;
    };

    std::ostream& operator<< (std::ostream& stream, const AccessCase& accessCase)
    {
        return stream << accessCase.name;
    }

    const AccessCase accessCases[] = {
        { "ownAccountMayWrite", Account::own, Token::mayNotWrite, true, false, true, false, true, false },
        { "ownAccountMayNotWrite", Account::own, Token::mayWrite, false, true, false, false, true, false },
        { "elevatedUserMayWrite", Account::ownElevated, Token::mayWrite, false, false, true, true, false, false },
        { "elevatedUserMayNotWriteWhereTheAdministratorMay", Account::ownElevated, Token::mayNotWrite, true, true, false, true, false,
          false },
        { "elevatedWithoutATokenFromBefore", Account::ownElevated, Token::none, true, false, true, true, true, false },
        { "anotherAccountMayWrite", Account::another, Token::mayWrite, false, false, true, true, false, false },
        { "anotherAccountMayNotWriteWhereTheAdministratorMay", Account::another, Token::mayNotWrite, true, true, false, true, false,
          false },
        { "anotherAccountWithoutATokenInItsOwnFolder", Account::another, Token::none, false, true, true, true, false, true },
        { "anotherAccountWithoutATokenElsewhere", Account::another, Token::none, true, false, false, true, false, true },
    };

    class DesktopUserWriteAccessDecision : public testing::TestWithParam<AccessCase>
    {};
}

TEST_P (DesktopUserWriteAccessDecision, TakesTheDesktopUsersRightsOrWhatStandsInForThem)
{
    const auto& param = GetParam();
    bool askedTheToken = false;
    bool askedOwnRights = false;
    bool askedTheOwner = false;

    const DesktopUserWriteAccess::Ways ways {
        param.account,
        [&]() -> std::optional<bool>
        {
            askedTheToken = true;

            if (param.token == Token::none)
                return {};

            return param.token == Token::mayWrite;
        },
        [&]
        {
            askedOwnRights = true;
            return param.ownRights;
        },
        [&]
        {
            askedTheOwner = true;
            return param.ownedByTheUser;
        },
    };

    EXPECT_EQ (DesktopUserWriteAccess::decide (ways), param.expected);
    EXPECT_EQ (askedTheToken, param.asksTheToken);
    EXPECT_EQ (askedOwnRights, param.asksOwnRights);
    EXPECT_EQ (askedTheOwner, param.asksTheOwner);
}

INSTANTIATE_TEST_SUITE_P (Accounts, DesktopUserWriteAccessDecision, testing::ValuesIn (accessCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
