// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// Text files of candidates: one candidate a line, the number first and the
// remark after it, split at commas, semicolons or tabs.
namespace TextImport {

struct TLine
{
    QString number;
    QString memo;
};

// The file's lines (CR, LF or CR LF) after decoding: a byte-order mark picks
// UTF-8 or UTF-16, otherwise valid UTF-8, otherwise GBK.
QStringList lines(const QByteArray& bytes);
// The same, stopping early (false) once *stop is set.
bool lines(const QByteArray& bytes, QStringList* out, const std::atomic<bool>* stop);

// A list of a million candidates is some 50 MB; a far bigger file is no
// list, and reading it whole would only exhaust the memory.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

// The lines of a text file; false with the reason (not naming the file)
// when it cannot be read or is larger than kMaxFileSize. A read on another
// thread stops part-way once *stop is set, with TImportSource::stoppedText().
bool readFile(const QString& path, QStringList* lines, QString* error, const std::atomic<bool>* stop = nullptr);

// "," when the first line holds a comma, else ";" when it holds a semicolon,
// else a tab.
QChar chooseDelimiter(const QStringList& lines);

// A line into fields: blanks stay inside a field, a quoted field may hold the
// delimiter ("" is one quote), control characters separate fields too, and
// empty fields between two delimiters are kept.
QStringList splitFields(const QString& line, QChar delimiter);

// A line into number and remark (the other fields joined by blanks), both
// trimmed. The number is empty for a line that holds no candidate.
TLine parseLine(const QString& line, QChar delimiter);

} // namespace TextImport
