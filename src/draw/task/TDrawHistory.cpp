// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawHistory.h"

#include "core/TextCodec.h"
#include "storage/TAtomicFile.h"

#include <QFile>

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
    *lines = TextCodec::fromGbk(file.readAll()).split(u'\n');
    for (QString& line : *lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    if (!lines->isEmpty() && lines->constLast().isEmpty()) {
        lines->removeLast();
    }
    return true;
}

bool TDrawHistory::Save(const QStringList& lines, const QString& fileName, QString* error)
{
    QString text;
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
