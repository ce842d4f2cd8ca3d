// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/TPasswordHash.h"
#include "settings/TPasswordPrompt.h"

#include <gtest/gtest.h>

namespace {

// Hashes a password through MakeStored and hands back the stored form; if MakeStored fails, the
// test is marked failed but still goes on with whatever `stored` then holds.
QString hashed(const QString& password)
{
    QString stored;
    EXPECT_TRUE(TPasswordHash::MakeStored(password, &stored));
    return stored;
}

TEST(Passwords, HashedPasswordsGiveTheirRights)
{
    // The first value is the administrator password and the second the user password: pmAdmin
    // accepts only the first, while pmEither accepts either one.
    const TStoredPasswords stored{hashed(QStringLiteral("管理员1")), hashed(QStringLiteral("user 2"))};
    EXPECT_TRUE(stored.Accepts(TPasswordMode::pmAdmin, QStringLiteral("管理员1")));
    EXPECT_FALSE(stored.Accepts(TPasswordMode::pmAdmin, QStringLiteral("user 2")));
    EXPECT_TRUE(stored.Accepts(TPasswordMode::pmEither, QStringLiteral("user 2")));
    // A prefix of the user password is refused, so an entry must match a whole stored password and
    // not just its start.
    EXPECT_FALSE(stored.Accepts(TPasswordMode::pmEither, QStringLiteral("user")));
}

// The rules of the table hold for any stored form; plain (legacy) values keep
// the table fast, hashing costs a quarter second per check.
TEST(Passwords, RightsOfTheTwoPasswords)
{
    const TStoredPasswords stored{QStringLiteral("管理员1"), QStringLiteral("user 2")};
    struct Case
    {
        TPasswordMode mode;
        QString entry;
        bool accepted;
    };
    // Each row is one check against the same two passwords. A trailing space ("user 2 "), an empty
    // entry and a prefix of the administrator password are all refused, so the comparison is on
    // the exact whole string.
    const Case cases[] = {
        {TPasswordMode::pmAdmin, QStringLiteral("管理员1"), true},
        {TPasswordMode::pmAdmin, QStringLiteral("user 2"), false}, // user password refused for the administrator
        {TPasswordMode::pmEither, QStringLiteral("管理员1"), true},
        {TPasswordMode::pmEither, QStringLiteral("user 2"), true},
        {TPasswordMode::pmEither, QStringLiteral("user 2 "), false},
        {TPasswordMode::pmEither, QString(), false},
        {TPasswordMode::pmAdmin, QStringLiteral("管理员"), false},
    };
    for (const Case& c : cases) {
        // The entry and the mode as a number go into the failure message, so a failing row can be
        // told apart from the others in the loop.
        EXPECT_EQ(stored.Accepts(c.mode, c.entry), c.accepted) << c.entry.toStdString() << " mode " << int(c.mode);
    }
}

TEST(Passwords, EmptyPasswordsLetAnEmptyEntryIn)
{
    // A default-constructed value has both passwords empty. bothEmpty is then true, only an empty
    // entry is accepted in either mode, and "x" is refused.
    const TStoredPasswords none;
    EXPECT_TRUE(none.bothEmpty());
    EXPECT_TRUE(none.Accepts(TPasswordMode::pmEither, QString()));
    EXPECT_TRUE(none.Accepts(TPasswordMode::pmAdmin, QString()));
    EXPECT_FALSE(none.Accepts(TPasswordMode::pmEither, QStringLiteral("x")));

    // Only a user password set: an empty entry is still the (empty)
    // administrator password, while the administrator mode needs exactly that.
    const TStoredPasswords userOnly{QString(), QStringLiteral("u")};
    EXPECT_TRUE(userOnly.Accepts(TPasswordMode::pmAdmin, QString()));
    EXPECT_FALSE(userOnly.Accepts(TPasswordMode::pmAdmin, QStringLiteral("u")));
}

TEST(Passwords, LegacyPlainValuesStillMatch)
{
    const TStoredPasswords legacy{QStringLiteral("admin"), QStringLiteral("1234")};
    EXPECT_TRUE(legacy.Accepts(TPasswordMode::pmAdmin, QStringLiteral("admin")));
    EXPECT_TRUE(legacy.Accepts(TPasswordMode::pmEither, QStringLiteral("1234")));
    // The legacy plain form keeps the same rules as the hashed form: the user password still does
    // not give administrator rights.
    EXPECT_FALSE(legacy.Accepts(TPasswordMode::pmAdmin, QStringLiteral("1234")));
}

TEST(Passwords, ThirdWrongEntryRefusesAndTheCountStartsAgain)
{
    const TStoredPasswords stored{QStringLiteral("a"), QString()};
    TPasswordPrompt prompt;
    using O = TPasswordPrompt::TOutcome;
    // Submit counts wrong entries. The first and second give poRetry, and the count reads 2 before
    // the third try.
    EXPECT_EQ(prompt.Submit(stored, TPasswordMode::pmAdmin, QStringLiteral("x")), O::poRetry);
    EXPECT_EQ(prompt.Submit(stored, TPasswordMode::pmAdmin, QStringLiteral("y")), O::poRetry);
    EXPECT_EQ(prompt.wrongEntries(), 2);
    // The third wrong entry gives poRefused instead of another retry.
    EXPECT_EQ(prompt.Submit(stored, TPasswordMode::pmAdmin, QStringLiteral("z")), O::poRefused);

    // Reset puts the count back to 0. After it, one wrong entry reads 1 rather than 4, and the
    // right entry gives poAccepted.
    prompt.Reset();
    EXPECT_EQ(prompt.Submit(stored, TPasswordMode::pmAdmin, QStringLiteral("x")), O::poRetry);
    EXPECT_EQ(prompt.wrongEntries(), 1) << "the next showing counts from 0";
    EXPECT_EQ(prompt.Submit(stored, TPasswordMode::pmAdmin, QStringLiteral("a")), O::poAccepted);
}

} // namespace
