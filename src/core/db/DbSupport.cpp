// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/DbSupport.h"

#include "core/db/TLotteryDatabase.h"

#include "storage/TAtomicFile.h"

#include <QSqlError>

namespace DbSupport {

namespace {
// Native SQLite result codes. The extended codes keep their primary code in the low byte: 2067 &
// 0xff and 1555 & 0xff are both 19.
constexpr int kSqliteConstraint = 19;
constexpr int kSqliteConstraintUnique = 2067;
constexpr int kSqliteConstraintPrimaryKey = 1555;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
// Stored draw times carry no zone, so they are written and read back as local time.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
} // namespace

// A null error pointer records nothing, so every caller may pass nullptr when it does not want the
// reason.
void setError(TDbError* error, TDbError::Code code, const QString& message)
{
    if (error) {
        error->code = code;
        error->message = message;
    }
}

QString errorText(const QSqlError& sqlError, const QString& databaseFile)
{
    const QString text = sqlError.text().trimmed();
    // Extended codes carry the primary one in their low byte.
    const int primary = sqlError.nativeErrorCode().toInt() & 0xff;
    // A full disk is recognised three ways: by the primary code, by the engine's own wording, or,
    // for I/O and cannot-open errors only, by asking the disk holding databaseFile. Without a file
    // name that last check is skipped.
    const bool full = primary == kSqliteFull || sqlError.databaseText().contains(u"disk is full")
        || ((primary == kSqliteIoErr || primary == kSqliteCantOpen) && !databaseFile.isEmpty()
            && TAtomicFile::DiskIsFull(databaseFile));
    if (!full) {
        return text;
    }
    return QStringLiteral("磁盘空间不足（%1）").arg(text);
}

void setSqlError(TDbError* error, const QSqlError& sqlError)
{
    if (!error) {
        return;
    }
    const int native = sqlError.nativeErrorCode().toInt();
    const QString engineText = sqlError.databaseText();
    // Only a unique violation whose engine text names UNIQUE becomes DuplicateNumber. Every other
    // constraint failure falls through as a plain engine error.
    const bool constraint = native == kSqliteConstraint || native == kSqliteConstraintUnique;
    if (constraint && native != kSqliteConstraintPrimaryKey && engineText.contains(u"UNIQUE")) {
        setError(error, TDbError::DuplicateNumber, QStringLiteral("抽奖号码重复：%1").arg(engineText));
        return;
    }
    // No database file is passed here, so an I/O error is reported as a full disk only when the
    // engine's code or text says so.
    QString message = errorText(sqlError);
    if (message.isEmpty()) {
        message = QStringLiteral("数据库操作失败");
    }
    setError(error, TDbError::Engine, message);
}

bool connection(const TLotteryDatabase& db, QSqlDatabase* out, TDbError* error)
{
    *out = db.connection();
    // `out` is filled even when the check fails, so callers must look at the return value and not
    // at the connection alone.
    if (!out->isValid() || !out->isOpen()) {
        setError(error, TDbError::NotOpen, QStringLiteral("抽奖数据库没有打开"));
        return false;
    }
    return true;
}

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values, TDbError* error)
{
    // Forward-only must be set before prepare. Results can then be read once, front to back, and
    // not revisited.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setSqlError(error, query.lastError());
        return false;
    }
    // Values bind positionally to '?'. A count that does not match the placeholders makes exec
    // fail, and that failure lands in `error`.
    for (const QVariant& v : values) {
        query.addBindValue(v);
    }
    if (!query.exec()) {
        setSqlError(error, query.lastError());
        return false;
    }
    return true;
}

QVariant textValue(const QString& text)
{
    // A default-constructed QString and "" both come out as an empty text value.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString text(const QSqlQuery& query, int column)
{
    return query.value(column).toString();
}

int integer(const QSqlQuery& query, int column)
{
    return query.value(column).toInt();
}

bool boolean(const QSqlQuery& query, int column)
{
    // NULL reads as 0 and so as false; any non-zero value is true.
    return query.value(column).toInt() != 0;
}

QString dateTimeText(const QDateTime& when)
{
    return when.toString(kDateTimeFormat);
}

QDateTime dateTime(const QSqlQuery& query, int column)
{
    // Text not in the stored format yields an invalid QDateTime.
    return QDateTime::fromString(query.value(column).toString(), kDateTimeFormat);
}

} // namespace DbSupport
