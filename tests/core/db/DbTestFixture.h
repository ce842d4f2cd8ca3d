// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh database file in its own temporary folder for every test.
class DbTest : public ::testing::Test
{
protected:
    // Runs before each test body, and an ASSERT failure here stops that test before its body runs.
    // The two stores are built only after the open succeeds, because each is constructed from
    // *m_db.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("Corvadata.db"));
        // A connection name unique to the test keeps each test's Qt connection apart from the
        // others'.
        m_db = std::make_unique<TLotteryDatabase>(connectionName());
        QString error;
        ASSERT_TRUE(m_db->open(m_file, &error)) << error.toStdString();
        m_candidates = std::make_unique<TCandidateStore>(*m_db);
        m_winners = std::make_unique<TWinnerStore>(*m_db);
    }

    // Builds "suite.test", for example "DbTest.LaterListsGetHigherIdsNeverReused". It is meant to
    // be called while a test runs, because the name comes from the running test's info.
    static QString connectionName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    }

    // Runs a statement the stores have no call for (fixtures, fault injection).
    void exec(const QString& sql)
    {
        // Uses the raw connection rather than the stores, so a test can add triggers or rewrite
        // columns directly.
        QSqlQuery q(m_db->connection());
        // An ASSERT inside a void helper returns only from the helper. The test is still marked
        // failed, with the engine's text and the statement.
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }

    qint64 addCandidate(const QString& number, int groupId = 1, std::optional<int> zone = std::nullopt,
                        const QString& memo = QString())
    {
        TCandidate c;
        c.Number = number;
        c.Group_ID = groupId;
        c.ZoneNo = zone;
        c.Memo = memo;
        TDbError error;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. On failure the returned ID is whatever c.ID holds at that point.
        EXPECT_TRUE(m_candidates->addCandidate(&c, &error)) << error.message.toStdString();
        return c.ID;
    }

    void addWinners(int prizeId, const QString& prize, int batchNo, const QStringList& numbers, bool added = false,
                    const QString& prizeName = QString())
    {
        TWinnerBatch batch;
        batch.PrizeID = prizeId;
        batch.Prize = prize;
        batch.PrizeName = prizeName;
        batch.BatchNo = batchNo;
        batch.Added = added;
        // A fixed draw time lets tests compare the stored time exactly.
        batch.DateTime = QDateTime(QDate(2024, 1, 20), QTime(19, 30, 5));
        TDbError error;
        ASSERT_TRUE(m_winners->insertWinners(batch, numbers, &error)) << error.message.toStdString();
    }

    // Declared first, so it is built before SetUp and destroyed after the database and stores,
    // which removes the folder and its file last.
    QTemporaryDir m_dir;
    QString m_file;
    // Destroyed after the two stores built from it, since members are destroyed in reverse order
    // of declaration.
    std::unique_ptr<TLotteryDatabase> m_db;
    std::unique_ptr<TCandidateStore> m_candidates;
    std::unique_ptr<TWinnerStore> m_winners;
};
