// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TCandidateStore.h"

#include <QHash>
#include <QList>

class IRandomSource;
class TLotteryDatabase;
struct TDbError;

// The candidates a prize draws from, in a uniformly random order, and the
// rolling position in that order. Opening reads the ids of the candidates
// that pass the prize's filters and shuffles them; each rolling tick takes
// the next window and wraps around at the end, so every candidate appears as
// often as any other while a round rolls.
//
// Only the ids are read up front: a list of a million candidates opens in
// the time its ids take to read. Numbers and pictures are read when a window
// first shows them and kept for later passes.
class TCandidatePool
{
public:
    // Reads and shuffles the candidates. On failure the pool is closed.
    bool open(const TLotteryDatabase& db, const TDrawFilter& filter, int prizeIndex, IRandomSource& random,
              TDbError* error);
    // Opening in two steps, for the draw log: read() takes the candidates
    // and the hash of their numbers in ID order (numbers receives those
    // numbers when given), shuffle() puts them in a random order and opens
    // the pool. The random source may depend on the hash.
    bool read(const TLotteryDatabase& db, const TDrawFilter& filter, int prizeIndex, TDbError* error,
              QStringList* numbers = nullptr);
    void shuffle(IRandomSource& random);
    void close();
    // After a stored round: takes those numbers out (the each-winning-once
    // rule) and shuffles what is left anew, so the pool holds what a fresh
    // open would read while the list, the filter and the winners changed
    // only by this round. The shuffle is done as the rolling reaches each
    // position (a forward Fisher-Yates, every order equally likely), so the
    // next round is ready at once however large the pool. The rolling
    // position starts over; the random source must outlive the pool.
    void takeOutAndReshuffle(const QStringList& numbers, IRandomSource& random);

    bool isOpen() const { return m_open; }
    // The prize the pool was opened for; -1 when closed.
    int prizeIndex() const { return m_open ? m_prizeIndex : -1; }
    qsizetype count() const { return m_order.size(); }
    // The hash of the numbers read (empty when opened without read()) and
    // how many there were; rounds continued on the pool take their winners
    // out of that.
    const QString& numbersHash() const { return m_numbersHash; }
    qsizetype readCount() const { return m_readCount; }
    qsizetype position() const { return m_position; }
    // Candidate ids in rolling order (shuffles the rest of a reshuffled
    // pool first).
    const QList<qint64>& order() const
    {
        shuffleThrough(m_order.size());
        return m_order;
    }

    // The candidates at count positions from `from`, wrapping around, without
    // moving. Never more than the pool holds, so a window has no repeats; a
    // candidate deleted since the pool opened is left out.
    bool peek(qsizetype from, qsizetype count, QList<TDrawCandidate>* out, TDbError* error) const;
    // The next window from the current position, then moves past it.
    bool nextWindow(qsizetype count, QList<TDrawCandidate>* out, TDbError* error);

private:
    bool fetch(const QList<qint64>& ids, TDbError* error) const;
    // Settles the positions before `end` of a pool reshuffled in place.
    void shuffleThrough(qsizetype end) const;

    const TLotteryDatabase* m_db = nullptr;
    mutable QList<qint64> m_order;
    // Positions from here on are not shuffled yet (-1: all are).
    mutable qsizetype m_shuffledTo = -1;
    IRandomSource* m_random = nullptr;
    QList<qint64> m_idOrder; // the same ids in ID order, as read
    mutable QHash<qint64, TDrawCandidate> m_loaded; // numbers and pictures read so far
    qsizetype m_position = 0;
    QString m_numbersHash;
    qsizetype m_readCount = 0;
    int m_prizeIndex = -1;
    bool m_open = false;
};
