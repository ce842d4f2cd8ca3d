// SPDX-License-Identifier: GPL-3.0-or-later
// What the draw benchmarks set up alike: a scratch program folder with its
// database open, candidate numbers, and the bare SQLite work of storing a
// round of winners that the program's own way is measured against.
#pragma once

#include "core/TAppPaths.h"
#include "core/db/TLotteryDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace BenchDatabase {

// Seven digits with leading zeros, as a badge number looks.
inline QString number(int i)
{
    return QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
}

inline QStringList numbers(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        list << number(i);
    }
    return list;
}

struct TScratchFolder
{
    explicit TScratchFolder(const QString& connectionName)
        : db(connectionName)
    {
        paths = TAppPaths::forFolder(dir.path());
        paths.ensureFolders();
        ok = db.open(paths.DatabaseFile, nullptr);
    }

    QTemporaryDir dir;
    TAppPaths paths;
    TLotteryDatabase db;
    bool ok = false;
};

// One prepared INSERT per winner in one transaction, with a durable commit.
// keepIds reads each new row's id, as a store that reports them does.
inline void insertRound(benchmark::State& state, QSqlDatabase db, const QStringList& numbers, int batchNo, bool keepIds)
{
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO winners (PrizeID, Prize, PrizeName, Added, DateTime, Number, BatchNo) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.bindValue(0, 0);
    q.bindValue(1, QStringLiteral("三等奖"));
    q.bindValue(2, QStringLiteral("保温杯"));
    q.bindValue(3, 0);
    q.bindValue(4, QStringLiteral("2024-01-20 19:30:00"));
    q.bindValue(6, batchNo);
    for (const QString& n : numbers) {
        q.bindValue(5, n);
        if (!q.exec()) {
            state.SkipWithError(q.lastError().text().toUtf8().constData());
            break;
        }
        if (keepIds) {
            benchmark::DoNotOptimize(q.lastInsertId());
        }
    }
    db.commit();
}

} // namespace BenchDatabase
