// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TVerifiableDraw.h"

#include "core/db/DbSupport.h"
#include "core/db/TDrawLog.h"
#include "draw/task/RandomShuffle.h"
#include "draw/task/TChaChaRandom.h"
#include "storage/TAtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <sodium.h>

#include <numeric>

using namespace DbSupport;

// Draws kSeedBytes (32) bytes from libsodium's generator.
QByteArray TVerifiableDraw::NewSeed()
{
    QByteArray seed(kSeedBytes, Qt::Uninitialized);
    randombytes_buf(seed.data(), std::size_t(seed.size()));
    return seed;
}

QString TVerifiableDraw::Commitment(const QByteArray& seed)
{
    return TDrawLog::Sha256Hex(seed);
}

// Hashes a fixed label, the seed, and the prize ID, batch and pool hash, each after a newline,
// with SHA-256; the hex digest is turned back into 32 raw bytes for the ChaCha key. The newlines
// keep the fields apart: prize 1 with batch 23 and prize 12 with batch 3 give different inputs.
QByteArray TVerifiableDraw::RoundKey(const QByteArray& seed, int prizeId, int batch, const QString& poolHash)
{
    QByteArray data("corvala verifiable round\n");
    data += seed;
    data += '\n' + QByteArray::number(prizeId) + '\n' + QByteArray::number(batch) + '\n' + poolHash.toLatin1();
    return QByteArray::fromHex(TDrawLog::Sha256Hex(data).toLatin1());
}

QList<qint32> TVerifiableDraw::RoundOrder(const QByteArray& seed, int prizeId, int batch, const QString& poolHash,
                                          qint32 poolSize)
{
    // A negative poolSize gives an empty order instead of a negative list size; for poolSize 4 the
    // list is 0, 1, 2, 3 before the shuffle.
    QList<qint32> order(qMax(poolSize, 0));
    std::iota(order.begin(), order.end(), 0);
    // The same seed, prize, batch and pool hash give the same ChaCha stream and so the same order,
    // which is what VerifyRounds redoes.
    TChaChaRandom random(RoundKey(seed, prizeId, batch, poolHash));
    RandomShuffle(order, random);
    return order;
}

bool TVerifiableDraw::StorePool(QSqlDatabase db, const QString& hash, const QStringList& numbers, TDbError* error)
{
    QSqlQuery q(db);
    // The numbers are joined by newlines and compressed with qCompress; INSERT OR IGNORE keeps the
    // first row stored under a hash.
    return run(q, QStringLiteral("INSERT OR IGNORE INTO draw_pool (Hash, Numbers) VALUES (?, ?)"),
               {hash, qCompress(numbers.join(u'\n').toUtf8())}, error);
}

// found is set only when a row exists; an empty stored list comes back as no numbers rather than
// one empty string, which splitting would give.
bool TVerifiableDraw::LoadPool(QSqlDatabase db, const QString& hash, QStringList* numbers, bool* found, TDbError* error)
{
    *found = false;
    numbers->clear();
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT Numbers FROM draw_pool WHERE Hash = ?"), {hash}, error)) {
        return false;
    }
    if (q.next()) {
        *found = true;
        const QString all = QString::fromUtf8(qUncompress(q.value(0).toByteArray()));
        if (!all.isEmpty()) {
            *numbers = all.split(u'\n');
        }
    }
    return true;
}

QString TVerifiableDraw::SeedFileIn(const QString& dataPath)
{
    return dataPath + QStringLiteral("verifiable-seed.key");
}

bool TVerifiableDraw::SaveSeed(const QString& file, const QByteArray& seed, QString* error)
{
    if (!TAtomicFile::writeFile(file, seed.toHex(), error)) {
        return false;
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

QByteArray TVerifiableDraw::LoadSeed(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Whitespace around the digits is trimmed before parsing; an unreadable or malformed file
    // gives an empty seed.
    return ParseSeed(QString::fromLatin1(f.readAll().trimmed()));
}

QString TVerifiableDraw::VerificationFileIn(const QString& dataPath, const QString& commitment)
{
    // Uses the same 16-digit prefix of the commitment as the commitment file, so each task's files
    // are told apart by their commitment.
    return dataPath + QStringLiteral("抽奖验证-%1.json").arg(commitment.left(16));
}

bool TVerifiableDraw::ExportVerificationFile(const QString& file, const QByteArray& seed, const QString& head,
                                             int rounds, QString* error)
{
    // The commitment is recomputed from the seed rather than taken from the caller.
    const QJsonObject o{
        {QStringLiteral("seed"), QString::fromLatin1(seed.toHex())},
        {QStringLiteral("commitment"), Commitment(seed)},
        {QStringLiteral("head"), head},
        {QStringLiteral("rounds"), rounds},
        {QStringLiteral("check"),
         QStringLiteral("corvala-cli verify APPDIR --seed %1").arg(QString::fromLatin1(seed.toHex()))},
    };
    return TAtomicFile::writeFile(file, QJsonDocument(o).toJson(QJsonDocument::Indented), error);
}

QByteArray TVerifiableDraw::ParseSeed(const QString& hex)
{
    // Exactly 64 characters are required: 63 or 65 digits give an empty result.
    if (hex.size() != 2 * kSeedBytes) {
        return {};
    }
    for (QChar c : hex) {
        // Characters outside ASCII are tested as 'x', which is no hex digit, so only ASCII hex
        // digits pass.
        if (!isxdigit(c.unicode() < 0x80 ? c.toLatin1() : 'x')) {
            return {};
        }
    }
    return QByteArray::fromHex(hex.toLatin1());
}

TVerifiableDraw::TCheck TVerifiableDraw::VerifyRounds(QSqlDatabase db, const QByteArray& seed)
{
    TCheck check;
    // Fills check with the problem and returns it; a seq of 0 ties the problem to no single log
    // entry, so no entry number is put in front.
    const auto fail = [&check](qint64 seq, const QString& problem) {
        check.Ok = false;
        check.BadSeq = seq;
        check.Problem = seq > 0 ? QStringLiteral("第 %1 条记录：%2").arg(seq).arg(problem) : problem;
        return check;
    };
    QList<TDrawLogEntry> entries;
    TDbError dbError;
    if (!TDrawLog::Entries(db, &entries, &dbError)) {
        return fail(0, dbError.message);
    }
    const QString commitment = Commitment(seed);
    bool committed = false;
    for (const TDrawLogEntry& e : std::as_const(entries)) {
        const QJsonObject o = QJsonDocument::fromJson(e.Event).object();
        const QString kind = o.value(u"event").toString();
        // A commitment entry counts only when it matches this seed's SHA-256; rounds under other
        // commitments are skipped, not failed.
        if (kind == u"commitment" && o.value(u"commitment").toString() == commitment) {
            committed = true;
            continue;
        }
        if (kind != u"round" || o.value(u"commitment").toString() != commitment) {
            continue;
        }
        // Entries are walked in list order, so a matching round that comes before the matching
        // commitment fails.
        if (!committed) {
            return fail(e.Seq, QStringLiteral("这一轮在承诺之前抽取"));
        }
        const QString poolHash = o.value(u"poolHash").toString();
        QStringList pool;
        bool found = false;
        if (!LoadPool(db, poolHash, &pool, &found, &dbError)) {
            return fail(e.Seq, dbError.message);
        }
        if (!found) {
            return fail(e.Seq, QStringLiteral("找不到这一轮的抽奖名单"));
        }
        // The stored pool must hash back to the logged hash and have the logged size.
        if (TDrawLog::NumbersHash(pool) != poolHash || pool.size() != o.value(u"poolSize").toInt()) {
            return fail(e.Seq, QStringLiteral("这一轮的抽奖名单与日志中的哈希不符"));
        }
        const QList<qint32> order =
            RoundOrder(seed, o.value(u"prizeId").toInt(), o.value(u"batch").toInt(), poolHash, qint32(pool.size()));
        const QJsonArray winners = o.value(u"winners").toArray();
        if (winners.size() > order.size()) {
            return fail(e.Seq, QStringLiteral("中奖人数多于抽奖名单"));
        }
        // The window on screen at the stop; rounds logged before windows
        // were recorded took the first items.
        const qint64 window = o.value(u"window").toInteger(0);
        // A window of 0 is accepted even for an empty pool; a positive window must be a position
        // in the order.
        if (window < 0 || (window > 0 && window >= order.size())) {
            return fail(e.Seq, QStringLiteral("这一轮记录的滚动位置 %1 不在抽奖名单之内").arg(window));
        }
        for (qsizetype i = 0; i < winners.size(); ++i) {
            const QString logged = winners.at(i).toArray().at(1).toString();
            // Winners follow the order from the window and wrap at its end: with 10 positions,
            // window 8 and 3 winners, positions 8, 9 and 0 are used. The number is the second item
            // of each winner's array.
            const QString derived = pool.at(order.at((window + i) % order.size()));
            if (logged != derived) {
                return fail(e.Seq,
                            QStringLiteral("第 %1 位中奖者应为 %2，日志中是 %3").arg(i + 1).arg(derived, logged));
            }
        }
        ++check.Rounds;
    }
    // Without a matching commitment the seed is rejected, even when no rounds were checked.
    if (!committed) {
        return fail(0, QStringLiteral("日志中没有与这个种子相符的承诺"));
    }
    // Ok with Rounds 0 is possible when the commitment is there but no rounds were logged under
    // it.
    check.Ok = true;
    return check;
}
