// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TCandidatePool.h"

#include "core/db/TCandidateStore.h"
#include "core/db/TDbError.h"
#include "core/db/TLotteryDatabase.h"
#include "draw/task/RandomShuffle.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace {

// Ids per lookup statement, well below SQLite's limit of bound values.
constexpr qsizetype kFetchChunk = 500;

// Records the SQL error as an engine error. With a null error pointer nothing is recorded.
void setError(TDbError* error, const QSqlError& sqlError)
{
    if (error) {
        error->code = TDbError::Engine;
        error->message = sqlError.text();
    }
}

} // namespace

// close() runs first, so a failed read leaves the pool closed. The ID-order copy in m_idOrder is
// what takeOutAndReshuffle later reshuffles from. Here the order is shuffled in full, and
// m_shuffledTo stays -1 after close().
bool TCandidatePool::open(const TLotteryDatabase& db, const TDrawFilter& filter, int prizeIndex, IRandomSource& random,
                          TDbError* error)
{
    close();
    // ID order in, so a seeded run shuffles the same input every time.
    QList<qint64> order;
    if (!TCandidateStore(db).candidateIdsForDraw(filter, &order, error)) {
        return false;
    }
    m_idOrder = order;
    RandomShuffle(order, random);
    m_db = &db;
    m_order = std::move(order);
    m_prizeIndex = prizeIndex;
    m_open = true;
    return true;
}

// Reads like open() but leaves the pool closed, with m_order empty and count() 0, until shuffle()
// is called. The read count is the number of ids returned.
bool TCandidatePool::read(const TLotteryDatabase& db, const TDrawFilter& filter, int prizeIndex, TDbError* error,
                          QStringList* numbers)
{
    close();
    QList<qint64> ids;
    QString hash;
    if (!TCandidateStore(db).hashedCandidateIdsForDraw(filter, &ids, &hash, numbers, error)) {
        return false;
    }
    m_idOrder = std::move(ids);
    m_db = &db;
    m_prizeIndex = prizeIndex;
    m_numbersHash = hash;
    m_readCount = m_idOrder.size();
    return true;
}

void TCandidatePool::shuffle(IRandomSource& random)
{
    // A copy is shuffled, so m_idOrder keeps ID order. Calling again reshuffles from ID order, not
    // from the last order.
    QList<qint64> order = m_idOrder;
    RandomShuffle(order, random);
    m_order = std::move(order);
    m_open = true;
}

// Resets every field, including the cache of loaded numbers, so a reopened pool reads everything
// afresh.
void TCandidatePool::close()
{
    m_numbersHash.clear();
    m_readCount = 0;
    m_db = nullptr;
    m_order.clear();
    m_idOrder.clear();
    m_shuffledTo = -1;
    m_random = nullptr;
    m_loaded.clear();
    m_position = 0;
    m_prizeIndex = -1;
    m_open = false;
}

// Winners are matched against loaded candidates only. A number that was never loaded stays in the
// pool. The new order starts as the remaining ids in ID order and is shuffled lazily from position
// 0 by shuffleThrough.
void TCandidatePool::takeOutAndReshuffle(const QStringList& numbers, IRandomSource& random)
{
    if (!m_open) {
        return;
    }
    if (!numbers.isEmpty()) {
        // The winners were on screen, so their numbers were read.
        const QSet<QString> won(numbers.cbegin(), numbers.cend());
        QSet<qint64> ids;
        for (auto it = m_loaded.cbegin(); it != m_loaded.cend(); ++it) {
            if (won.contains(it->Number)) {
                ids.insert(it.key());
            }
        }
        if (!ids.isEmpty()) {
            // removeIf keeps the remaining ids in their ID order, so the lazy shuffle starts from
            // the same input a fresh read would give.
            m_idOrder.removeIf([&ids](qint64 id) { return ids.contains(id); });
            for (qint64 id : std::as_const(ids)) {
                m_loaded.remove(id);
            }
        }
    }
    m_order = m_idOrder;
    m_random = &random;
    m_shuffledTo = 0;
    m_position = 0;
}

// Forward Fisher-Yates: each position p swaps with a random position in p .. size - 1. For
// example, with size 5 and end 2, positions 0 and 1 are settled and m_shuffledTo becomes 2. Once
// end reaches size, it becomes -1 (all settled). A smaller end never moves it back.
void TCandidatePool::shuffleThrough(qsizetype end) const
{
    // Nothing to do when the order is fully shuffled or was never reshuffled in place.
    if (m_shuffledTo < 0 || !m_random) {
        return;
    }
    const qsizetype size = m_order.size();
    end = qMin(end, size);
    for (qsizetype p = m_shuffledTo; p < end; ++p) {
        const qsizetype j = p + qsizetype(m_random->uniform(quint32(size - p)));
        std::swap(m_order[p], m_order[j]);
    }
    m_shuffledTo = end >= size ? -1 : qMax(m_shuffledTo, end);
}

bool TCandidatePool::fetch(const QList<qint64>& ids, TDbError* error) const
{
    // Ids are queried in chunks. For example, 1200 ids run three statements of 500, 500 and 200.
    // Ids with no row (deleted candidates) simply stay out of m_loaded.
    for (qsizetype start = 0; start < ids.size(); start += kFetchChunk) {
        const qsizetype n = qMin(kFetchChunk, ids.size() - start);
        QStringList marks;
        marks.fill(QStringLiteral("?"), n);
        QSqlQuery q(m_db->connection());
        q.setForwardOnly(true);
        // One placeholder per id of this chunk, bound in order below.
        if (!q.prepare(u"SELECT ID, Number, ImageFile FROM users WHERE ID IN (" % marks.join(u',') % u')')) {
            setError(error, q.lastError());
            return false;
        }
        for (qsizetype i = 0; i < n; ++i) {
            q.addBindValue(ids.at(start + i));
        }
        if (!q.exec()) {
            setError(error, q.lastError());
            return false;
        }
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            // The id is taken from the row itself, so results in any order land under the right
            // key.
            m_loaded.insert(id, {id, q.value(1).toString(), q.value(2).toString()});
        }
    }
    return true;
}

// Example: with size 10, from 8 and count 4, the whole order is settled and the window is
// positions 8, 9, 0, 1. On failure, out is left empty because it is cleared first.
bool TCandidatePool::peek(qsizetype from, qsizetype count, QList<TDrawCandidate>* out, TDbError* error) const
{
    out->clear();
    const qsizetype size = m_order.size();
    count = qMin(count, size);
    // A closed pool (no database) or an empty one gives an empty window and success.
    if (count <= 0 || !m_db) {
        return true;
    }
    // A window that wraps round needs the whole order.
    shuffleThrough(from + count <= size ? from + count : size);
    QList<qint64> ids;
    ids.reserve(count);
    for (qsizetype i = 0, p = from; i < count; ++i, ++p) {
        if (p >= size) {
            p = 0;
        }
        ids.append(m_order.at(p));
    }
    QList<qint64> missing;
    for (qint64 id : ids) {
        if (!m_loaded.contains(id)) {
            missing.append(id);
        }
    }
    // All ids not yet cached are read in one fetch call.
    if (!missing.isEmpty() && !fetch(missing, error)) {
        return false;
    }
    out->reserve(count);
    for (qint64 id : ids) {
        const auto it = m_loaded.constFind(id);
        // Ids whose row was not found are skipped, so the window can be shorter than count.
        if (it != m_loaded.constEnd()) {
            out->append(*it);
        }
    }
    return true;
}

// Example: with size 10, position 8 and count 4, the window is 8, 9, 0, 1 and the position becomes
// 12 - 10 = 2. With position 7 and count 3, it becomes 10, and the next call restarts at 0.
bool TCandidatePool::nextWindow(qsizetype count, QList<TDrawCandidate>* out, TDbError* error)
{
    const qsizetype size = m_order.size();
    if (m_position >= size) {
        m_position = 0;
    }
    if (!peek(m_position, count, out, error)) {
        return false;
    }
    // An empty pool leaves the position where it is.
    if (size > 0) {
        m_position += qMin(count, size);
        // The position stays one past the window's end; the next window
        // wraps to the start when it is at the end.
        if (m_position > size) {
            m_position -= size;
        }
    }
    return true;
}
