// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/records/TDrawHistory.h"

#include "core/db/TDrawLog.h"
#include "storage/TAtomicFile.h"
#include "storage/TextCodec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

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
    if (lines.size() > kMaxLines) {
        lines.remove(0, lines.size() - kLinesAfterTrim);
    }
}

QString TDrawHistory::HeaderLine(const QString& prize, int batchNo, int count, const QDateTime& when)
{
    return QStringLiteral(" 奖项名称:%1  批次:%2  中奖人数:%3  中奖时间:")
               .arg(prize, QString::number(batchNo), QString::number(count))
        + when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

namespace {

// The file's lines as bytes, without their line ends; a last empty line (the
// file's final line end) is not a line.
QList<QByteArray> rawLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Each line is decoded by itself, so a byte that does not decode can never
// take the line end after it along, and Save finds the same lines again. One
// stateless decoder serves all lines: making one per line cost more than the
// decoding.
QStringList decodedLines(const QList<QByteArray>& raw)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    QStringList lines;
    lines.reserve(raw.size());
    for (const QByteArray& line : raw) {
        lines << decoder.decode(line);
    }
    return lines;
}

// Where the lines in memory start in the file: the first k for which the
// file's lines from k on are the first lines in memory (lines trimmed off the
// front and rounds appended since the load leave such a k). -1 when the file
// no longer matches what is in memory.
qsizetype overlapStart(const QList<QByteArray>& raw, const QStringList& lines)
{
    const qsizetype n = raw.size();
    const QStringList decoded = decodedLines(raw);
    for (qsizetype k = 0; k < n; ++k) {
        if (n - k > lines.size()) {
            continue;
        }
        bool same = true;
        for (qsizetype i = k; i < n && same; ++i) {
            same = decoded.at(i) == lines.at(i - k);
        }
        if (same) {
            return k;
        }
    }
    return -1;
}

} // namespace

bool TDrawHistory::UndoneHeaders(QSqlDatabase db, QHash<QString, int>* headers, QString* error)
{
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
        const QJsonObject o = QJsonDocument::fromJson(e.Event).object();
        const QString kind = o.value(u"event").toString();
        const int prizeId = o.value(u"prizeId").toInt(-1);
        if (kind == u"round") {
            const QDateTime when =
                QDateTime::fromString(o.value(u"time").toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            const int batch = o.value(u"batch").toInt();
            stored.insert(
                {prizeId, batch},
                HeaderLine(o.value(u"prize").toString(), batch, int(o.value(u"winners").toArray().size()), when));
        } else if (kind == u"undo") {
            const QString header = stored.take({prizeId, o.value(u"batch").toInt()});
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
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("无法读取 %1：%2").arg(fileName, file.errorString());
        }
        return false;
    }
    *lines = decodedLines(rawLines(file.readAll()));
    return true;
}

bool TDrawHistory::Save(const QStringList& lines, const QString& fileName, QString* error)
{
    // What the file already holds is written back byte for byte: a line with
    // bytes that do not decode (shown as U+FFFD) would otherwise come back as
    // the encoding of U+FFFD, and the old record would be lost. Only the
    // lines added since are encoded.
    QByteArray data;
    qsizetype encodedFrom = 0;
    QFile existing(fileName);
    if (!lines.isEmpty() && existing.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> raw = rawLines(existing.readAll());
        existing.close();
        const qsizetype k = overlapStart(raw, lines);
        if (k >= 0) {
            for (qsizetype i = k; i < raw.size(); ++i) {
                data += raw.at(i);
                data += "\r\n";
            }
            encodedFrom = raw.size() - k;
        }
    }
    QString text;
    for (qsizetype i = encodedFrom; i < lines.size(); ++i) {
        text += lines.at(i) + QStringLiteral("\r\n");
    }
    data += TextCodec::toGbk(text);
    QString reason;
    bool inPlace = false;
    if (!TAtomicFile::writeFile(fileName, data, &reason, &inPlace)) {
        if (error) {
            *error = TAtomicFile::failureText(QStringLiteral("无法保存抽奖记录 %1").arg(fileName),
                                              QStringLiteral("抽奖记录 %1").arg(fileName), reason, inPlace);
        }
        return false;
    }
    return true;
}
