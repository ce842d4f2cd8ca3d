// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TNumberGenerator.h"

#include "core/db/DbSupport.h"
#include "core/db/TLotteryDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

// Example: prefix "A", digits 3, n 7 gives "A007"; the number is never cut, so n 1234 gives
// "A1234". With fixedDigits false or digits 0 there is no padding.
QString TNumberRun::format(qint64 n) const
{
    QString digitsText = QString::number(n);
    if (fixedDigits && digits > digitsText.size()) {
        digitsText = QString(digits - digitsText.size(), u'0') + digitsText;
    }
    return prefix + digitsText + suffix;
}

// Both sides are wrapped in commas so only whole entries match: with excluded "4,7", n 1234 looks
// for ",4," in ",4,7," and is left out, while an entry "14" would never match 4.
bool TNumberRun::isExcluded(qint64 n) const
{
    if (excluded.isEmpty()) {
        return false;
    }
    const QString last = QString::number(n % 10);
    const QString all = u',' + excluded + u',';
    const QString one = u',' + last + u',';
    return all.contains(one);
}

// The equality test comes first, so start == end is reported as equal rather than as out of order;
// the range is checked only once the order holds.
QString TNumberRun::validate() const
{
    if (start == end) {
        return QStringLiteral("起始数和结束数不能相同！");
    }
    if (end < start) {
        return QStringLiteral("起始数不能大于结束数！");
    }
    if (start < 0 || end > kMaxNumber) {
        return QStringLiteral("号码范围应在0到%1之间！").arg(kMaxNumber);
    }
    return {};
}

// Each excluded digit is counted by a closed formula instead of walking the range, so even a range
// up to kMaxNumber takes ten steps. Example: start 1, end 20, excluded "4": upTo(20) = (20 − 4) /
// 10 + 1 = 2 (4 and 14), upTo(0) = 0, so 20 − 2 = 18.
qint64 TNumberRun::count() const
{
    if (end < start) {
        return 0;
    }
    qint64 total = end - start + 1;
    if (excluded.isEmpty()) {
        return total;
    }
    qint64 n = 0;
    for (int d = 0; d < 10; ++d) {
        if (!isExcluded(d)) {
            continue;
        }
        // Numbers in [start, end] ending in d.
        const auto upTo = [d](qint64 x) { return x < d ? 0 : (x - d) / 10 + 1; };
        n += upTo(end) - (start > 0 ? upTo(start - 1) : 0);
    }
    return total - n;
}

namespace NumberGenerator {

// Backspace, Enter and space always pass; a digit passes only when the text does not end in a
// digit, a comma only when it does, so "4,7" can be typed but "47" and ",," cannot. With
// selectedAll a digit passes and a comma does not.
bool acceptsExcludedKey(const QString& text, bool selectedAll, QChar key)
{
    const QString t = selectedAll ? QString() : text;
    const bool lastIsDigit = !t.isEmpty() && t.back().isDigit();
    if (key == u'\b' || key == u'\r' || key == u' ') {
        return true;
    }
    if (key >= u'0' && key <= u'9') {
        return !lastIsDigit;
    }
    if (key == u',') {
        return lastIsDigit;
    }
    return false;
}

bool generate(const TLotteryDatabase& db, int groupId, const TNumberRun& run, qint64* added, TDbError* error,
              const std::function<bool(qint64 n)>& progress)
{
    *added = 0;
    const QString invalid = run.validate();
    if (!invalid.isEmpty()) {
        DbSupport::setError(error, TDbError::InvalidFilter, invalid);
        return false;
    }
    QSqlDatabase conn;
    if (!DbSupport::connection(db, &conn, error)) {
        return false;
    }
    // Many rows per statement: the per-statement cost, not SQLite, is what a
    // million numbers would wait for. A refused statement is retried row by
    // row, so the numbers before the refused one still stay.
    constexpr int kRowsPerStatement = 250;
    constexpr int kRowsPerTransaction = 50000;
    QString many = QStringLiteral("INSERT INTO users (Number, Group_ID) VALUES (?, ?)");
    for (int i = 1; i < kRowsPerStatement; ++i) {
        many += QStringLiteral(", (?, ?)");
    }
    QSqlQuery bulk(conn);
    QSqlQuery single(conn);
    if (!bulk.prepare(many) || !single.prepare(QStringLiteral("INSERT INTO users (Number, Group_ID) VALUES (?, ?)"))) {
        DbSupport::setSqlError(error, bulk.lastError().isValid() ? bulk.lastError() : single.lastError());
        return false;
    }
    // flush opens the transaction when it first has rows; commit closes it after
    // kRowsPerTransaction rows, and the next flush opens a new one.
    bool inTransaction = false;
    int pending = 0;
    const auto commit = [&]() {
        if (!inTransaction) {
            return true;
        }
        // The flags are cleared before committing, so a failed commit, rolled back below, leaves
        // no transaction marked open.
        inTransaction = false;
        pending = 0;
        if (!conn.commit()) {
            DbSupport::setSqlError(error, conn.lastError());
            conn.rollback();
            return false;
        }
        return true;
    };
    QStringList numbers;
    numbers.reserve(kRowsPerStatement);
    // Writes the collected numbers; false when one was refused (error set).
    const auto flush = [&]() {
        if (numbers.isEmpty()) {
            return true;
        }
        if (!inTransaction) {
            if (!conn.transaction()) {
                DbSupport::setSqlError(error, conn.lastError());
                return false;
            }
            inTransaction = true;
        }
        // Only a full batch goes through the bulk statement; the shorter last batch, or a full
        // batch whose bulk insert failed, falls through to the row-by-row loop.
        if (numbers.size() == kRowsPerStatement) {
            for (int i = 0; i < kRowsPerStatement; ++i) {
                bulk.bindValue(2 * i, numbers.at(i));
                bulk.bindValue(2 * i + 1, groupId);
            }
            if (bulk.exec()) {
                *added += numbers.size();
                pending += int(numbers.size());
                numbers.clear();
                return pending < kRowsPerTransaction || commit();
            }
        }
        single.bindValue(1, groupId);
        for (const QString& number : std::as_const(numbers)) {
            single.bindValue(0, number);
            if (!single.exec()) {
                DbSupport::setSqlError(error, single.lastError());
                if (error && error->code == TDbError::DuplicateNumber) {
                    error->message = QStringLiteral("抽奖名单已存在记录\"%1\"，不能重复！").arg(number);
                }
                // The commit keeps the rows inserted before the refused number; its result is
                // ignored so the insert's error is the one reported.
                numbers.clear();
                commit();
                return false;
            }
            ++*added;
            ++pending;
        }
        numbers.clear();
        return pending < kRowsPerTransaction || commit();
    };
    for (qint64 n = run.start; n <= run.end; ++n) {
        if (!run.isExcluded(n)) {
            numbers.append(run.format(n));
            if (numbers.size() == kRowsPerStatement && !flush()) {
                return false;
            }
        }
        // progress sees every n, excluded ones too; when it returns false the loop stops, and the
        // numbers already collected are still written below.
        if (progress && !progress(n)) {
            break;
        }
    }
    // The final flush writes any partial batch row by row, then the last transaction is committed.
    return flush() && commit();
}

} // namespace NumberGenerator
