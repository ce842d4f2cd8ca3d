// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawHistory.h"

#include "core/TextCodec.h"
#include "core/db/TDrawLog.h"
#include "storage/TAtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A block is a rule, the header and a rule, then one line per number with a leading space, plus
// "(补抽)" on supplementary rounds.
void TDrawHistory::AppendRound(QStringList& lines, const QString& prize, int batchNo, const QStringList& numbers,
                               bool added, const QDateTime& when)
{
    const QString rule(81, u'-');
    lines << rule;
    lines << HeaderLine(prize, batchNo, int(numbers.size()), when);
    lines << rule;
    const QString mark = added ? QStringLiteral("(补抽)") : QString();
    for (const QString& number : numbers) {
        lines << u' ' + number + mark;
    }
    // Past kMaxLines, the oldest lines are dropped from the front until kLinesAfterTrim remain.
    // The cut goes by line count, not by block.
    if (lines.size() > kMaxLines) {
        lines.remove(0, lines.size() - kLinesAfterTrim);
    }
}

QString TDrawHistory::HeaderLine(const QString& prize, int batchNo, int count, const QDateTime& when)
{
    // The exact text is a lookup key. UndoneHeaders builds it from the log and journal recovery
    // searches the file for it, so both sides must format it identically, down to the second.
    return QStringLiteral(" 奖项名称:%1  批次:%2  中奖人数:%3  中奖时间:")
               .arg(prize, QString::number(batchNo), QString::number(count))
           + when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool TDrawHistory::UndoneHeaders(QSqlDatabase db, QHash<QString, int>* headers, QString* error)
{
    // The log entries are replayed in the order Entries returns them, counting per header text the
    // rounds that were taken back. Example: a round for prize 0 batch 1 followed by an undo of (0,
    // 1) gives that header a count of 1. A later round with the same key replaces the stored one.
    headers->clear();
    QList<TDrawLogEntry> entries;
    TDbError dbError;
    if (!TDrawLog::Entries(db, &entries, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    // The latest stored round of each prize and batch; an undo takes back
    // the one it finds.
    QHash<QPair<int, int>, QString> stored;
    for (const TDrawLogEntry& e : std::as_const(entries)) {
        // An entry that is not a JSON object reads as an empty one and matches no kind.
        const QJsonObject o = QJsonDocument::fromJson(e.Event).object();
        const QString kind = o.value(u"event").toString();
        const int prizeId = o.value(u"prizeId").toInt(-1);
        if (kind == u"round") {
            const QDateTime when =
                QDateTime::fromString(o.value(u"time").toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            const int batch = o.value(u"batch").toInt();
            stored.insert({prizeId, batch}, HeaderLine(o.value(u"prize").toString(), batch,
                                                       int(o.value(u"winners").toArray().size()), when));
        } else if (kind == u"undo") {
            const QString header = stored.take({prizeId, o.value(u"batch").toInt()});
            // An undo with no stored round before it counts nothing.
            if (!header.isEmpty()) {
                ++(*headers)[header];
            }
        } else if (kind == u"clear") {
            // Cleared winners were drawn; their rounds were not undone.
            stored.removeIf([prizeId](const auto& it) { return prizeId < 0 || it.key().first == prizeId; });
        }
    }
    return true;
}

QStringList TDrawHistory::MarkUndone(const QStringList& lines, QHash<QString, int> undone)
{
    // undone is taken by value because its counts get used up. Each match marks one line and
    // lowers its count, so with a count of 1 and two equal headers only the upper one is marked.
    QStringList out = lines;
    if (undone.isEmpty()) {
        return out;
    }
    for (QString& line : out) {
        const auto it = undone.find(line);
        if (it != undone.end() && it.value() > 0) {
            line += kUndoneMark;
            --it.value();
        }
    }
    return out;
}

bool TDrawHistory::Load(const QString& fileName, QStringList* lines, QString* error)
{
    lines->clear();
    QFile file(fileName);
    // A missing file is an empty history, not an error.
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("无法读取 %1：%2").arg(fileName, file.errorString());
        }
        return false;
    }
    *lines = TextCodec::fromGbk(file.readAll()).split(u'\n');
    // Lines are split on LF and a trailing CR is cut, so CRLF and LF files read the same.
    for (QString& line : *lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    // This drops the empty piece after the final line break, so Load gives back what Save wrote as
    // long as the last line is not empty.
    if (!lines->isEmpty() && lines->constLast().isEmpty()) {
        lines->removeLast();
    }
    return true;
}

bool TDrawHistory::Save(const QStringList& lines, const QString& fileName, QString* error)
{
    QString text;
    // Every line ends in CRLF, the last one included, and the text is GBK-encoded as Load expects.
    for (const QString& line : lines) {
        text += line + QStringLiteral("\r\n");
    }
    const QByteArray data = TextCodec::toGbk(text);
    QString reason;
    if (!TAtomicFile::writeFile(fileName, data, &reason)) {
        if (error) {
            *error = QStringLiteral("无法保存抽奖记录 %1：%2").arg(fileName, reason);
        }
        return false;
    }
    return true;
}
