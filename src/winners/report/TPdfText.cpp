// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/report/TPdfText.h"

#include "storage/TAtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace {

bool isRadicalOrStroke(char32_t c)
{
    // The radical blocks from 0x2E80 up to 0x2FDF, and the CJK strokes block.
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31EF);
}

bool isUnifiedIdeograph(char32_t c)
{
    // CJK Extension A and the main CJK Unified Ideographs block.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}

// Radicals without a compatibility decomposition (most of the supplement
// block, "⻚" among them) and strokes: the ideograph that draws with the
// same glyph in the installed Chinese fonts.
const QHash<char32_t, char32_t>& fontEquivalents()
{
    // Built on first use and kept for the life of the process. For each Chinese font, it takes the
    // radicals and strokes that have a glyph and no entry yet, then looks for an ideograph drawn
    // with the same glyph index. A font listed earlier wins over a later one.
    static const QHash<char32_t, char32_t> table = [] {
        QHash<char32_t, char32_t> out;
        QList<char32_t> suspects;
        for (char32_t c = 0x2E80; c <= 0x2FDF; ++c) {
            suspects << c;
        }
        for (char32_t c = 0x31C0; c <= 0x31EF; ++c) {
            suspects << c;
        }
        QList<char32_t> ideographs;
        for (char32_t c = 0x3400; c <= 0x4DBF; ++c) {
            ideographs << c;
        }
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) {
            ideographs << c;
        }
        auto utf16 = [](const QList<char32_t>& codes) { return QString::fromUcs4(codes.constData(), codes.size()); };
        const QString suspectText = utf16(suspects);
        const QString ideographText = utf16(ideographs);
        QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        families += QFontDatabase::families(QFontDatabase::TraditionalChinese);
        families.removeDuplicates();
        for (const QString& family : std::as_const(families)) {
            const QRawFont raw = QRawFont::fromFont(QFont(family));
            if (!raw.isValid()) {
                continue;
            }
            const QList<quint32> suspectGlyphs = raw.glyphIndexesForString(suspectText);
            // Every code point here lies in the BMP, so each is one UTF-16 unit; a font whose
            // glyph list does not match one glyph per character is skipped.
            if (suspectGlyphs.size() != suspects.size()) {
                continue;
            }
            QHash<quint32, char32_t> pending;
            for (qsizetype i = 0; i < suspects.size(); ++i) {
                // Glyph index 0 means the font has no glyph for the character, so the character
                // has nothing to match.
                if (suspectGlyphs.at(i) != 0 && !out.contains(suspects.at(i))) {
                    pending.insert(suspectGlyphs.at(i), suspects.at(i));
                }
            }
            if (pending.isEmpty()) {
                continue;
            }
            const QList<quint32> glyphs = raw.glyphIndexesForString(ideographText);
            if (glyphs.size() != ideographs.size()) {
                continue;
            }
            // Extension A comes first in the list, so an Extension A ideograph is chosen over a
            // main-block one with the same glyph. The scan stops once every pending glyph has a
            // match.
            for (qsizetype i = 0; i < glyphs.size() && !pending.isEmpty(); ++i) {
                const auto it = pending.find(glyphs.at(i));
                if (it != pending.end()) {
                    out.insert(it.value(), ideographs.at(i));
                    pending.erase(it);
                }
            }
        }
        return out;
    }();
    return table;
}

// --- the CMap of a font's ToUnicode stream ------------------------------------

using TUnicodeMap = QMap<uint, QString>;

// Reads the token as base 16; an empty or non-hex token fails.
bool hexValue(const QByteArray& token, uint* value)
{
    bool ok = false;
    *value = token.toUInt(&ok, 16);
    return ok;
}

// Four hex digits make one UTF-16 unit: "00410042" gives "AB". A trailing group of fewer than four
// digits is ignored, and any bad group empties the whole text.
QString hexText(const QByteArray& hex)
{
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        bool ok = false;
        const uint unit = hex.mid(i, 4).toUInt(&ok, 16);
        if (!ok) {
            return {};
        }
        out += QChar(char16_t(unit));
    }
    return out;
}

// Adds n to the last UTF-16 unit only, the way a bfrange numbers its destinations: base "4E00"
// plus 2 gives the text for 4E02.
QString textPlus(const QString& text, uint n)
{
    if (text.isEmpty()) {
        return text;
    }
    QString out = text;
    out[out.size() - 1] = QChar(char16_t(out.back().unicode() + n));
    return out;
}

bool isDelimiter(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '<' || c == '[' || c == ']';
}

// The hex strings, arrays and keywords of a CMap as tokens: "<0041>",
// "[", "]" and words.
QList<QByteArray> cmapTokens(const QByteArray& cmap)
{
    // An unclosed '<' ends the scan, so the rest of the map is dropped without an error.
    QList<QByteArray> tokens;
    qsizetype i = 0;
    while (i < cmap.size()) {
        const char c = cmap.at(i);
        if (c == '<') {
            const qsizetype end = cmap.indexOf('>', i);
            if (end < 0) {
                break;
            }
            tokens << cmap.mid(i, end - i + 1);
            i = end + 1;
        } else if (c == '[' || c == ']') {
            tokens << QByteArray(1, c);
            ++i;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++i;
        } else {
            qsizetype end = i;
            while (end < cmap.size() && !isDelimiter(cmap.at(end))) {
                ++end;
            }
            tokens << cmap.mid(i, end - i);
            i = end;
        }
    }
    return tokens;
}

QByteArray hexOf(const QByteArray& token)
{
    return token.mid(1, token.size() - 2);
}

bool isHex(const QByteArray& token)
{
    return token.startsWith('<') && token.endsWith('>');
}

// Reads bfchar and bfrange sections; false for anything unexpected.
bool parseCMap(const QByteArray& cmap, TUnicodeMap* out)
{
    // Tokens outside bfchar and bfrange sections, such as the codespace range and the dictionary
    // keywords, are stepped over one at a time.
    const QList<QByteArray> t = cmapTokens(cmap);
    qsizetype i = 0;
    while (i < t.size()) {
        if (t.at(i) == "beginbfchar") {
            ++i;
            while (i < t.size() && t.at(i) != "endbfchar") {
                uint code = 0;
                // Entries come in pairs of hex tokens, a source code and its destination text; an
                // odd or non-hex token rejects the whole map.
                if (i + 1 >= t.size() || !isHex(t.at(i)) || !isHex(t.at(i + 1)) || !hexValue(hexOf(t.at(i)), &code)) {
                    return false;
                }
                out->insert(code, hexText(hexOf(t.at(i + 1))));
                i += 2;
            }
        } else if (t.at(i) == "beginbfrange") {
            ++i;
            while (i < t.size() && t.at(i) != "endbfrange") {
                uint first = 0;
                uint last = 0;
                if (i + 2 >= t.size() || !hexValue(hexOf(t.at(i)), &first) || !hexValue(hexOf(t.at(i + 1)), &last)
                    || last < first || last - first > 0xFFFF) {
                    return false;
                }
                i += 2;
                // The array form gives one destination per code, in order; the other form gives a
                // base that textPlus steps for each code.
                if (t.at(i) == "[") {
                    ++i;
                    for (uint code = first; i < t.size() && t.at(i) != "]"; ++code, ++i) {
                        if (!isHex(t.at(i))) {
                            return false;
                        }
                        out->insert(code, hexText(hexOf(t.at(i))));
                    }
                    // An array that is never closed with "]" rejects the map.
                    if (i >= t.size()) {
                        return false;
                    }
                    ++i;
                } else if (isHex(t.at(i))) {
                    const QString base = hexText(hexOf(t.at(i)));
                    for (uint code = first; code <= last; ++code) {
                        out->insert(code, textPlus(base, code - first));
                    }
                    ++i;
                } else {
                    return false;
                }
            }
        }
        // Steps past "endbfchar" or "endbfrange", or past any other token.
        ++i;
    }
    return true;
}

// Always writes bfchar entries, so a range read from the source comes out expanded into single
// codes.
QByteArray writeCMap(const TUnicodeMap& map)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    // At most 100 entries to a section.
    QList<std::pair<uint, QString>> entries;
    // QMap iterates by key, so the entries come out sorted by source code.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        entries.append({it.key(), it.value()});
    }
    // Example: 250 entries give sections of 100, 100 and 50.
    for (qsizetype start = 0; start < entries.size(); start += 100) {
        const qsizetype n = std::min<qsizetype>(100, entries.size() - start);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = start; k < start + n; ++k) {
            out += '<' + QByteArray::number(entries.at(k).first, 16).rightJustified(4, '0').toUpper() + "> <";
            for (QChar unit : entries.at(k).second) {
                out += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

// Passes each code point through ReadableCharacter; toUcs4 joins surrogate pairs first. Returns
// false when nothing changed, and Repair then leaves that object alone.
bool repairMap(TUnicodeMap* map)
{
    bool changed = false;
    for (auto it = map->begin(); it != map->end(); ++it) {
        const QList<uint> codes = it.value().toUcs4();
        QList<char32_t> fixed;
        for (uint c : codes) {
            fixed << TPdfText::ReadableCharacter(c);
        }
        const QString text = QString::fromUcs4(fixed.constData(), fixed.size());
        if (text != it.value()) {
            it.value() = text;
            changed = true;
        }
    }
    return changed;
}

// --- the file -------------------------------------------------------------------

struct TReplacement
{
    // The byte range [Start, End) of the original object and the bytes that replace it.
    qsizetype Start = 0;
    qsizetype End = 0;
    QByteArray Bytes;
};

// Only space, CR and LF count as space here; a tab does not.
qsizetype skipSpace(const QByteArray& pdf, qsizetype i)
{
    while (i < pdf.size() && (pdf.at(i) == ' ' || pdf.at(i) == '\n' || pdf.at(i) == '\r')) {
        ++i;
    }
    return i;
}

// Returns the index just past the digits, or -1 when there are none, in which case the value is
// -1. There is no sign handling.
qsizetype readNumber(const QByteArray& pdf, qsizetype i, qint64* value)
{
    i = skipSpace(pdf, i);
    qsizetype end = i;
    while (end < pdf.size() && pdf.at(end) >= '0' && pdf.at(end) <= '9') {
        ++end;
    }
    bool ok = false;
    *value = end > i ? pdf.mid(i, end - i).toLongLong(&ok) : -1;
    return ok ? end : -1;
}

} // namespace

namespace TPdfText {

char32_t ReadableCharacter(char32_t code)
{
    // Control characters below 0x20 read as a space.
    if (code < 0x20) {
        return U' ';
    }
    if (!isRadicalOrStroke(code)) {
        return code;
    }
    // NFKC maps a radical that has a compatibility decomposition to its ideograph, for example
    // U+2F00 to U+4E00.
    const QString kc = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KC);
    const QList<uint> decomposed = kc.toUcs4();
    if (decomposed.size() == 1 && isUnifiedIdeograph(decomposed.first())) {
        return decomposed.first();
    }
    // Otherwise the font table is used, and with no match the character is kept unchanged.
    return fontEquivalents().value(code, code);
}

QByteArray Repair(const QByteArray& pdf, bool* changed)
{
    // Any structure the code does not expect makes it return the input unchanged, with *changed
    // left false.
    if (changed) {
        *changed = false;
    }
    // The cross-reference table Qt writes last: one section of fixed lines.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    qint64 xrefPos = -1;
    // 9 is the length of "startxref". The offset it names must lie before that keyword and must
    // point at "xref".
    if (startxref < 0 || readNumber(pdf, startxref + 9, &xrefPos) < 0 || xrefPos <= 0 || xrefPos >= startxref
        || !pdf.mid(xrefPos, 4).startsWith("xref")) {
        return pdf;
    }
    const qsizetype trailer = pdf.indexOf("trailer", xrefPos);
    if (trailer < 0) {
        return pdf;
    }
    qint64 first = 0;
    qint64 count = 0;
    qsizetype i = readNumber(pdf, xrefPos + 4, &first);
    // Only a single subsection that starts at object 0 is handled.
    if (i < 0 || (i = readNumber(pdf, i, &count)) < 0 || first != 0 || count <= 0) {
        return pdf;
    }
    QList<qint64> offsets;
    QList<QByteArray> kinds;
    for (qint64 n = 0; n < count; ++n) {
        qint64 offset = 0;
        qint64 generation = 0;
        if ((i = readNumber(pdf, i, &offset)) < 0 || (i = readNumber(pdf, i, &generation)) < 0) {
            return pdf;
        }
        i = skipSpace(pdf, i);
        // Each entry is an offset, a generation and a one-letter kind; an entry that reaches the
        // trailer rejects the file.
        if (i >= trailer) {
            return pdf;
        }
        kinds << pdf.mid(i, 1);
        offsets << offset;
        ++i;
    }

    QList<TReplacement> replacements;
    // 10 is the length of "/ToUnicode". The number after it is read as the object number of the
    // reference, and only occurrences before the old xref are considered.
    for (qsizetype at = pdf.indexOf("/ToUnicode", 0); at >= 0 && at < xrefPos;
         at = pdf.indexOf("/ToUnicode", at + 10)) {
        qint64 object = 0;
        // The object must be listed in the table and in use.
        if (readNumber(pdf, at + 10, &object) < 0 || object <= 0 || object >= count || kinds.at(object) != "n") {
            continue;
        }
        const qsizetype start = offsets.at(object);
        const QByteArray head = QByteArray::number(object) + " 0 obj";
        // The table offset must point exactly at "N 0 obj", otherwise the object is skipped.
        if (!pdf.mid(start, head.size()).startsWith(head)) {
            continue;
        }
        const qsizetype stream = pdf.indexOf("stream", start);
        const qsizetype lengthAt = pdf.indexOf("/Length", start);
        // /Length must belong to this object's dictionary, found before its stream keyword.
        if (stream < 0 || lengthAt < 0 || lengthAt > stream) {
            continue;
        }
        const QByteArray dictionary = pdf.mid(start, stream - start);
        qint64 length = 0;
        const qsizetype afterLength = readNumber(pdf, lengthAt + 7, &length);
        // A compressed map or a length kept in another object is not how
        // Qt writes it; such a file is left alone.
        if (afterLength < 0 || dictionary.contains("/Filter") || pdf.mid(skipSpace(pdf, afterLength), 2) == "0 ") {
            continue;
        }
        // 6 is the length of "stream". The data starts after the end-of-line that follows it, CRLF
        // or LF.
        qsizetype dataStart = stream + 6;
        if (pdf.mid(dataStart, 2) == "\r\n") {
            dataStart += 2;
        } else if (dataStart < pdf.size() && pdf.at(dataStart) == '\n') {
            dataStart += 1;
        }
        // /Length gives the data size; endobj must follow it, and the data must fit inside the
        // file.
        const qsizetype endobj = pdf.indexOf("endobj", dataStart + length);
        if (endobj < 0 || dataStart + length > pdf.size()) {
            continue;
        }
        TUnicodeMap map;
        if (!parseCMap(pdf.mid(dataStart, length), &map) || !repairMap(&map)) {
            continue;
        }
        const QByteArray cmap = writeCMap(map);
        TReplacement r;
        r.Start = start;
        r.End = endobj + 6;
        // The new object has a direct /Length and no filter, ending at the same point the old one
        // did.
        r.Bytes =
            head + "\n<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream\nendobj";
        replacements << r;
    }
    if (replacements.isEmpty()) {
        return pdf;
    }
    // Occurrences are found in the order of the /ToUnicode references, not the order of the
    // objects, so the replacements are sorted by position before splicing.
    std::sort(replacements.begin(), replacements.end(),
              [](const TReplacement& a, const TReplacement& b) { return a.Start < b.Start; });

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype copied = 0;
    for (const TReplacement& r : std::as_const(replacements)) {
        // Two fonts that share one map produce two replacements with the same Start and end up
        // here too.
        if (r.Start < copied) {
            return pdf; // overlapping objects: not a file of ours
        }
        out.append(QByteArrayView(pdf).sliced(copied, r.Start - copied));
        out += r.Bytes;
        copied = r.End;
    }
    // Copies up to the old xref; the old table and trailer are rebuilt below.
    out.append(QByteArrayView(pdf).sliced(copied, xrefPos - copied));

    // The shift is the total size change of every replacement that ends at or before the offset.
    // Example: an object at 1000..1500 replaced by 700 bytes moves every later object up by 200.
    auto moved = [&replacements](qint64 offset) {
        qint64 shift = 0;
        for (const TReplacement& r : std::as_const(replacements)) {
            if (r.End <= offset) {
                shift += r.Bytes.size() - (r.End - r.Start);
            }
        }
        return offset + shift;
    };
    const qint64 newXref = out.size();
    out += "xref\n0 " + QByteArray::number(count) + '\n';
    for (qint64 n = 0; n < count; ++n) {
        const bool used = kinds.at(n) == "n";
        // Free entries keep their original field.
        const qint64 offset = used ? moved(offsets.at(n)) : offsets.at(n);
        // Each entry is 20 bytes: ten digits, a space, the generation, a space, the kind, a space
        // and LF.
        out += QByteArray::number(offset).rightJustified(10, '0') + (used ? " 00000 n \n" : " 65535 f \n");
    }
    // The trailer dictionary is copied unchanged; its /Size is still count, since no objects were
    // added.
    out.append(QByteArrayView(pdf).sliced(trailer, startxref - trailer));
    out += "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    if (changed) {
        *changed = true;
    }
    return out;
}

// An unchanged file is not written back, so repair costs a write only when a map changed.
bool RepairFile(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("无法读取文件“%1”：%2").arg(fileName, file.errorString());
        }
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    bool changed = false;
    const QByteArray repaired = Repair(bytes, &changed);
    if (!changed) {
        return true;
    }
    QString reason;
    if (!TAtomicFile::writeFile(fileName, repaired, &reason)) {
        if (error) {
            *error = QStringLiteral("无法写入文件“%1”：%2").arg(fileName, reason);
        }
        return false;
    }
    return true;
}

// Only a named native printer, with lp found on the path, goes through the PDF route; any other
// case paints directly, and so does a failure to create the temporary folder.
bool Print(QPrinter* printer, const std::function<bool(QPrinter* target, QString* error)>& paint, QString* error)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName().isEmpty() || lp.isEmpty()) {
        return paint(printer, error);
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return paint(printer, error);
    }
    const QString file = folder.filePath(QStringLiteral("job.pdf"));
    {
        // This block ends the PDF printer before RepairFile reads the file back.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(file);
        pdf.setFullPage(printer->fullPage());
        pdf.setPageLayout(printer->pageLayout());
        pdf.setDocName(printer->docName());
        pdf.setCreator(QStringLiteral("朔弦全能抽奖软件"));
        // The queue gets one copy of a file that holds them all.
        pdf.setCopyCount(printer->copyCount());
        pdf.setCollateCopies(printer->collateCopies());
        if (!paint(&pdf, error)) {
            return false;
        }
    }
    if (!RepairFile(file, error)) {
        return false;
    }
    QProcess job;
    // "--" keeps lp from taking the file path as an option. The temporary folder is removed when
    // Print returns, which happens after lp has finished.
    QStringList arguments{QStringLiteral("-d"), printer->printerName()};
    if (!printer->docName().isEmpty()) {
        arguments << QStringLiteral("-t") << printer->docName();
    }
    arguments << QStringLiteral("--") << file;
    job.start(lp, arguments);
    // A 60-second timeout, a crash and a non-zero exit all count as failure. lp's own error output
    // is preferred as the reason, with the process error text used when it is empty.
    if (!job.waitForFinished(60000) || job.exitStatus() != QProcess::NormalExit || job.exitCode() != 0) {
        if (error) {
            const QString why = QString::fromLocal8Bit(job.readAllStandardError()).trimmed();
            *error = QStringLiteral("打印机“%1”没有接受打印任务：%2")
                         .arg(printer->printerName(), why.isEmpty() ? job.errorString() : why);
        }
        return false;
    }
    return true;
}

} // namespace TPdfText
