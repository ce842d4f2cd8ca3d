// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TextImport.h"

#include "lists/TImportSource.h"
#include "storage/TextCodec.h"

#include <QFile>

namespace TextImport {

namespace {

// Code points 1 to 0x20 count, which are the space and the C0 controls. NUL is left out because
// splitFields treats NUL as the end of the line, so skipping it here would walk past that end.
bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

// Trims blanks and control characters at both ends.
QString trimmed(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Unlike isBlankOrControl, these loops also count NUL (0) as a blank, so it is trimmed like
    // any other character up to 0x20.
    while (b < e && s.at(b).unicode() <= 0x20) {
        ++b;
    }
    while (e > b && s.at(e - 1).unicode() <= 0x20) {
        --e;
    }
    return s.mid(b, e - b);
}

} // namespace

// With a null stop flag the three-argument form never returns false, so its result can be dropped
// here.
QStringList lines(const QByteArray& bytes)
{
    QStringList out;
    lines(bytes, &out, nullptr);
    return out;
}

bool lines(const QByteArray& bytes, QStringList* out, const std::atomic<bool>* stop)
{
    const auto stopped = [stop]() { return stop && stop->load(std::memory_order_relaxed); };
    // Anything already in *out is discarded first. A false return leaves only the lines gathered
    // before the stop, which can be none.
    out->clear();
    const QString text = TextCodec::decodeImportedText(bytes);
    if (stopped()) {
        return false;
    }
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // CR, LF and CR LF each end one line, and a CR followed by LF is taken as one break. For
        // example, "a\r\nb\rc\n" gives "a", "b" and "c", while "a\n\nb" gives "a", "" and "b".
        if (c == u'\r' || c == u'\n') {
            out->append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                ++i;
            }
            start = i + 1;
            // The flag is checked only when the line count is a multiple of 65536, so most
            // iterations skip the atomic load.
            if ((out->size() & 0xFFFF) == 0 && stopped()) {
                return false;
            }
        }
    }
    // A last line without a break is still kept. A text that ends in a break adds no empty line
    // after it.
    if (start < n) {
        out->append(text.mid(start));
    }
    return true;
}

// On every false return *out is empty and *error holds the reason.
bool readFile(const QString& path, QStringList* out, QString* error, const std::atomic<bool>* stop)
{
    const auto tooLarge = [error]() {
        *error = QStringLiteral("文件过大（超过%1 MB），不是抽奖名单").arg(kMaxFileSize / (1024 * 1024));
        return false;
    };
    const auto cancelled = [error, out]() {
        out->clear();
        *error = TImportSource::stoppedText();
        return false;
    };
    out->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    // The announced size refuses an oversized file before any byte is read. The loop below also
    // checks the bytes actually read.
    if (f.size() > kMaxFileSize) {
        return tooLarge();
    }
    // In pieces, so that 取消 holds also on a slow disk or share.
    constexpr qint64 kPiece = 4 * 1024 * 1024;
    QByteArray bytes;
    // Each pass first grows the buffer by a whole piece and then shrinks it. The extra piece in
    // the reservation lets a file of its announced size be read without reallocating.
    bytes.reserve(qMin<qint64>(f.size(), kMaxFileSize) + kPiece);
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            return cancelled();
        }
        const qsizetype before = bytes.size();
        // The buffer grows by a piece, the read fills its tail, and the buffer is cut back to what
        // arrived. A failed read (n < 0) cuts it back to its size before the read.
        bytes.resize(before + kPiece);
        const qint64 n = f.read(bytes.data() + before, kPiece);
        bytes.resize(before + qMax<qint64>(n, 0));
        if (n < 0) {
            *error = f.errorString();
            return false;
        }
        // This check runs after each piece, so up to one piece past the limit (4 MB) is read
        // before the file is refused.
        if (bytes.size() > kMaxFileSize) {
            return tooLarge();
        }
        // A read of zero bytes is the end of the file.
        if (n == 0) {
            break;
        }
    }
    // Here lines returns false only when *stop was set, so a false result is reported as a cancel.
    if (!lines(bytes, out, stop)) {
        return cancelled();
    }
    return true;
}

QChar chooseDelimiter(const QStringList& lines)
{
    if (lines.isEmpty()) {
        return u'\t';
    }
    const QString& first = lines.first();
    if (first.contains(u',')) {
        return u',';
    }
    if (first.contains(u';')) {
        return u';';
    }
    return u'\t';
}

QStringList splitFields(const QString& line, QChar delimiter)
{
    // The end of the text and a NUL character both end the line.
    const qsizetype n = line.size();
    const auto at = [&](qsizetype i) { return i < n ? line.at(i) : QChar(u'\0'); };
    QStringList fields;
    qsizetype p = 0;
    while (isBlankOrControl(at(p))) {
        ++p;
    }
    while (at(p) != u'\0') {
        QString field;
        if (at(p) == u'"') {
            ++p;
            while (at(p) != u'\0') {
                if (at(p) == u'"') {
                    if (at(p + 1) == u'"') {
                        field += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += at(p);
                ++p;
            }
        } else {
            const qsizetype start = p;
            while (at(p).unicode() > 0x20 && at(p) != delimiter) {
                ++p;
            }
            field = line.mid(start, p - start);
        }
        fields.append(field);
        while (isBlankOrControl(at(p))) {
            ++p;
        }
        if (at(p) == delimiter) {
            if (at(p + 1) == u'\0') {
                fields.append(QString());
            }
            do {
                ++p;
            } while (isBlankOrControl(at(p)));
        }
    }
    return fields;
}

TLine parseLine(const QString& line, QChar delimiter)
{
    QString marked = line;
    marked.replace(u' ', u'|');
    const QStringList fields = splitFields(marked, delimiter);
    TLine out;
    if (fields.isEmpty()) {
        return out;
    }
    QString memo;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        memo += fields.at(i);
        memo += u' ';
    }
    out.number = trimmed(trimmed(fields.first()).replace(u'|', u' '));
    out.memo = trimmed(trimmed(memo).replace(u'|', u' '));
    return out;
}

} // namespace TextImport
