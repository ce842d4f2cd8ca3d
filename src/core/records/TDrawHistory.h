// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// History.txt: the draw results, one block per round, kept to the last 2000
// lines. The file is GB18030 text (the GBK bytes for every text GBK holds)
// with CRLF line ends, like the original program's, and is replaced
// atomically on every save.
class TDrawHistory
{
public:
    static constexpr qsizetype kMaxLines = 2000;
    static constexpr qsizetype kLinesAfterTrim = 1999;

    // Appends a round's block: a rule of 81 hyphens, the header line, another
    // rule and one line per winner (" " + number, "(补抽)" for a supplementary
    // draw). Then trims the oldest lines when the list grew beyond kMaxLines.
    static void AppendRound(QStringList& lines, const QString& prize, int batchNo, const QStringList& numbers,
                            bool added, const QDateTime& when);

    // The block's header line, by which a round is found again.
    static QString HeaderLine(const QString& prize, int batchNo, int count, const QDateTime& when);

    // The header lines of the rounds that were undone, from the draw log, with
    // how often each was undone. History.txt keeps an undone round's block
    // as it was written; the views mark it.
    static bool UndoneHeaders(QSqlDatabase db, QHash<QString, int>* headers, QString* error);
    // The lines as the history view shows them: the header of an undone
    // round ends in "  (已撤销)". A header that came back later (the same
    // round drawn again within the second) is marked at its first blocks.
    static QStringList MarkUndone(const QStringList& lines, QHash<QString, int> undone);
    static inline const QString kUndoneMark = QStringLiteral("  (已撤销)");

    // Reads the file into lines; a missing file gives no lines.
    static bool Load(const QString& fileName, QStringList* lines, QString* error);
    static bool Save(const QStringList& lines, const QString& fileName, QString* error);
};
