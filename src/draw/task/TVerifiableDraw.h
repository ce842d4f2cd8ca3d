// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A draw anyone can redo: before the first round the program commits to a
// secret seed (shows and logs only its SHA-256); every round's order is the
// Fisher-Yates shuffle of the pool (numbers in ID order) driven by ChaCha20
// under a key made from the seed, the prize, the batch and the pool's hash.
// The rolling windows walk that order; the winners are the window on screen
// at the stop, and the log records where it starts. When the seed is
// revealed, VerifyRounds redoes every round from the log and the stored
// pools.
class TVerifiableDraw
{
public:
    static constexpr int kSeedBytes = 32;

    static QByteArray NewSeed();
    // SHA-256 of the seed, as hex.
    static QString Commitment(const QByteArray& seed);
    static QByteArray RoundKey(const QByteArray& seed, int prizeId, int batch, const QString& poolHash);
    // Positions 0 .. poolSize - 1 in the round's order.
    static QList<qint32> RoundOrder(const QByteArray& seed, int prizeId, int batch, const QString& poolHash,
                                    qint32 poolSize);

    // The pools of verifiable rounds, by their numbers' hash; storing one
    // that is there already does nothing.
    static bool StorePool(QSqlDatabase db, const QString& hash, const QStringList& numbers, TDbError* error);
    static bool LoadPool(QSqlDatabase db, const QString& hash, QStringList* numbers, bool* found, TDbError* error);

    // The seed of the open task, kept (owner-only) until it is revealed, so a
    // program that restarts in the middle of the show carries on with the
    // commitment the audience saw.
    static QString SeedFileIn(const QString& dataPath);
    static bool SaveSeed(const QString& file, const QByteArray& seed, QString* error);
    static QByteArray LoadSeed(const QString& file);
    // The file handed to a notary or the audience after the reveal.
    static QString VerificationFileIn(const QString& dataPath, const QString& commitment);
    static bool ExportVerificationFile(const QString& file, const QByteArray& seed, const QString& head, int rounds,
                                       QString* error);

    // A seed given as 64 hex digits; empty when it is not one.
    static QByteArray ParseSeed(const QString& hex);

    struct TCheck
    {
        bool Ok = false;
        int Rounds = 0; // verifiable rounds confirmed
        qint64 BadSeq = 0;
        QString Problem;
    };
    // Redoes every verifiable round committed to this seed. Run it after the
    // chain itself checked out.
    static TCheck VerifyRounds(QSqlDatabase db, const QByteArray& seed);
};
