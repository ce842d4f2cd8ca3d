// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbTestFixture.h"

#include "core/db/TDbStatement.h"

namespace {

// Describes one failing statement. needsRow selects execRow over exec; execRow also fails when the
// query returns no row. reasonPart is a substring the message must contain.
struct TFailingCase
{
    const char* name;
    const char* sql;
    QVariantList values;
    bool needsRow;
    TDbError::Code code;
    QString reasonPart;
};

} // namespace

// A statement that fails says why, both in the caller's error and in its
// own, so a caller that passed no error still has the reason.
TEST_F(DbTest, FailingStatementsReturnTheirReason)
{
    // An existing number, so the duplicate INSERT case collides with it.
    addCandidate(QStringLiteral("A001"));
    const TFailingCase cases[] = {
        {"unknown table", "SELECT x FROM nowhere", {}, false, TDbError::Engine, QStringLiteral("no such table")},
        {"syntax", "SELEKT 1", {}, false, TDbError::Engine, QStringLiteral("syntax error")},
        {"duplicate number",
         "INSERT INTO users (Number, Group_ID) VALUES (?, ?)",
         {QStringLiteral("A001"), 1},
         false,
         TDbError::DuplicateNumber,
         QStringLiteral("抽奖号码重复")},
        {"missing row",
         "SELECT Number FROM users WHERE Number = ?",
         {QStringLiteral("B999")},
         true,
         TDbError::Engine,
         QStringLiteral("没有返回结果")},
    };
    for (const TFailingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice, so the statement's own error is checked both with a caller error
        // and with nullptr.
        for (const bool withCallerError : {true, false}) {
            TDbError callerError;
            TDbStatement q(*m_db, withCallerError ? &callerError : nullptr);
            ASSERT_TRUE(q.isOpen());
            const QString sql = QString::fromLatin1(c.sql);
            // The missing-row SELECT itself succeeds; only execRow's need for a row makes it fail.
            const bool ok = c.needsRow ? q.execRow(sql, c.values) : q.exec(sql, c.values);
            EXPECT_FALSE(ok);
            EXPECT_EQ(q.error().code, c.code);
            EXPECT_TRUE(q.error().message.contains(c.reasonPart)) << q.error().message.toStdString();
            if (withCallerError) {
                EXPECT_EQ(callerError.code, c.code);
                EXPECT_EQ(callerError.message, q.error().message);
            }
        }
    }
}

// The database is closed before the statement is built, so the constructor already reports NotOpen
// into the caller's error. Later exec and next calls keep failing with that code.
TEST_F(DbTest, StatementOnAClosedDatabaseFailsWithNotOpen)
{
    m_db->close();
    TDbError error;
    TDbStatement q(*m_db, &error);
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(error.code, TDbError::NotOpen);
    EXPECT_EQ(error.message, QStringLiteral("抽奖数据库没有打开"));
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(q.error().code, TDbError::NotOpen);
}

TEST_F(DbTest, PreparedStatementRunsWithEachSetOfValuesAndStopsAtTheFirstRefusal)
{
    TDbError error;
    TDbStatement q(*m_db, &error);
    // Prepared once and run with three sets of values; the third repeats A1 and is refused.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO users (Number, Group_ID) VALUES (?, ?)")));
    EXPECT_TRUE(q.run({QStringLiteral("A1"), 1}));
    const qint64 first = q.lastInsertId().toLongLong();
    EXPECT_TRUE(q.run({QStringLiteral("A2"), 1}));
    // Consecutive runs of the prepared insert get consecutive IDs: the second row's ID is first +
    // 1.
    EXPECT_EQ(q.lastInsertId().toLongLong(), first + 1);
    EXPECT_FALSE(q.run({QStringLiteral("A1"), 1}));
    EXPECT_EQ(error.code, TDbError::DuplicateNumber);

    TDbStatement read(*m_db, &error);
    // The refusal leaves the two earlier rows in place, so the count is 2 and the highest number
    // is A2.
    ASSERT_TRUE(read.execRow(QStringLiteral("SELECT count(*), max(Number) FROM users")));
    EXPECT_EQ(read.integer(0), 2);
    EXPECT_EQ(read.text(1), QStringLiteral("A2"));
}
