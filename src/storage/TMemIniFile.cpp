// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMemIniFile.h"

#include "storage/TAtomicFile.h"
#include "storage/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Trims every character up to and including the space, as the file's own
// reader always did; this also drops line breaks at the ends of an entry.
QStringView trimControl(QStringView text)
{
    // Scans inward from both ends and treats every code unit at or below 0x20 as blank, so tabs
    // and other control characters go too; an all-blank text yields an empty view.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) {
        ++begin;
    }
    while (end > begin && text.at(end - 1).unicode() <= 0x20) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Line breaks are CR, LF or CRLF; a final break does not start another line.
QList<QByteArray> splitFileLines(QByteArrayView data)
{
    // Example: "a\r\nb\n\nc" gives "a", "b", "" and "c". The CRLF pair counts as one break, and
    // the empty line between the two LFs is kept as an empty entry.
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < data.size()) {
        const char c = data.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(data.sliced(start, i - start).toByteArray());
            // A CR directly followed by LF is consumed as one break, while a lone CR or LF is a
            // break on its own, so "\n\r" makes two breaks.
            if (c == '\r' && i + 1 < data.size() && data.at(i + 1) == '\n') {
                ++i;
            }
            start = ++i;
        } else {
            ++i;
        }
    }
    // Only text after the last break becomes a final line, so "a\n" gives just "a" and empty data
    // gives no lines at all.
    if (start < data.size()) {
        lines.append(data.sliced(start).toByteArray());
    }
    return lines;
}

// Accepts leading spaces only, then an optional sign, then an optional "$" or "0x" prefix, then
// digits to the very end. "  -12" gives -12, but "12 " fails because a trailing space is not a
// digit.
bool parseInteger(QStringView text, int* value)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text.at(i) == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the sign or prefix, or an empty text, fails here. This is how a missing
    // key, which ReadString returns as empty, falls back to the default.
    if (i == text.size()) {
        return false;
    }
    quint64 magnitude = 0;
    // Decimal allows one more on the negative side, so "-2147483648" parses with a magnitude equal
    // to the limit, while "2147483648" fails. Hexadecimal allows any 32-bit pattern whatever the
    // sign.
    const quint64 limit = hex ? 0xFFFFFFFFull : quint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (hex && c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (hex && c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return false;
        }
        magnitude = magnitude * (hex ? 16 : 10) + quint64(digit);
        // The check runs after every digit, so the magnitude never exceeds the limit before the
        // next multiply, and quint64 cannot overflow even for a long run of digits.
        if (magnitude > limit) {
            return false;
        }
    }
    // Hexadecimal fills all 32 bits, so 0xFFFFFFFF is -1 as it always was.
    const qint64 signedValue = hex ? qint64(qint32(quint32(magnitude))) : qint64(magnitude);
    *value = int(negative ? -signedValue : signedValue);
    return true;
}

} // namespace

// Loads straight away. During a base constructor a virtual call reaches TMemIniFile::SetLines and
// not a subclass override, which is why subclasses use the TDeferLoad form instead.
TMemIniFile::TMemIniFile(const QString& fileName)
    : m_fileName(fileName)
{
    loadFile();
}

// Leaves the object empty, without touching the file, until the subclass calls loadFile() once its
// own SetLines is in effect.
TMemIniFile::TMemIniFile(const QString& fileName, TDeferLoad)
    : m_fileName(fileName)
{
}

TMemIniFile::~TMemIniFile() = default;

bool TMemIniFile::hasError() const
{
    return m_loadFailed;
}

QString TMemIniFile::errorString() const
{
    return m_error;
}

// Sets only the error state and keeps the parsed sections, so reads still work. A later UpdateFile
// therefore copies the file aside before overwriting it, the same as for a file that failed to
// parse.
void TMemIniFile::Refuse(const QString& reason)
{
    m_error = reason;
    m_loadFailed = true;
}

QString TMemIniFile::fileName() const
{
    return m_fileName;
}

// Each call starts from an empty object. A missing file or an empty name is not an error: the
// object stays empty with hasError() false, and UpdateFile creates the file later.
void TMemIniFile::loadFile()
{
    clearSections();
    m_error.clear();
    m_loadFailed = false;
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName)) {
        return;
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("无法读取文件 %1：%2").arg(m_fileName, file.errorString());
        m_loadFailed = true;
        return;
    }
    const QByteArray data = file.readAll();
    // readAll can stop part way through. Checking error() keeps a truncated image from being
    // parsed as if it were the whole file.
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("无法读取文件 %1：%2").arg(m_fileName, file.errorString());
        m_loadFailed = true;
        return;
    }
    loadData(data);
}

bool TMemIniFile::loadData(QByteArrayView data)
{
    clearSections();
    m_error.clear();
    m_loadFailed = false;
    QString error;
    // The sections are cleared again on failure because an override may have filled some before it
    // failed. A failed load therefore never leaves partial content behind.
    if (!SetLines(splitFileLines(data), &error)) {
        clearSections();
        m_error = error;
        m_loadFailed = true;
        return false;
    }
    return true;
}

// Decodes each line as GB18030 and never fails. Invalid bytes become replacement characters rather
// than an error, so the error argument is left unused here.
bool TMemIniFile::SetLines(const QList<QByteArray>& lines, QString*)
{
    QStringList plain;
    plain.reserve(lines.size());
    for (const QByteArray& line : lines) {
        plain.append(TextCodec::fromGbk(line));
    }
    setPlainLines(plain);
    return true;
}

// The mirror of SetLines: the plain lines encoded as GB18030. UpdateFile runs canEncode on every
// line before it calls this.
QList<QByteArray> TMemIniFile::GetLines() const
{
    QList<QByteArray> lines;
    const QStringList plain = PlainLines();
    lines.reserve(plain.size());
    for (const QString& line : plain) {
        lines.append(TextCodec::toGbk(line));
    }
    return lines;
}

void TMemIniFile::setPlainLines(const QStringList& lines)
{
    clearSections();
    // Stays null until the first header, so any key lines before the first "[section]" are
    // dropped.
    THashedStringList* current = nullptr;
    for (const QString& raw : lines) {
        const QStringView line = trimControl(raw);
        // Blank lines and ';' comments are not stored, so a later UpdateFile writes the file
        // without them.
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        // Requiring a size of at least 2 keeps a lone "[" from counting as a header. "[]" gives a
        // section whose name is empty.
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated header starts another section; lookups find the first.
            m_sectionNames.Add(trimControl(line.sliced(1, line.size() - 2)).toString());
            m_sectionLines.emplace_back();
            current = &m_sectionLines.back();
            continue;
        }
        if (!current) {
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' is kept as bare text. ReadSectionValues returns it, but ReadSection
        // lists no key for it.
        if (eq < 0) {
            current->Add(line.toString());
        } else {
            // Spaces around the key and the value are trimmed, so " a = b " is stored as "a=b".
            // Only the first '=' splits the line, so "a=b=c" has the value "b=c".
            current->Add(trimControl(line.first(eq)) + u'=' + trimControl(line.sliced(eq + 1)));
        }
    }
}

void TMemIniFile::clearSections()
{
    m_sectionNames.Clear();
    m_sectionLines.clear();
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype s = m_sectionNames.IndexOf(section);
    if (s < 0) {
        return defaultValue;
    }
    // m_sectionLines is indexed by the same position as m_sectionNames; every add and erase below
    // keeps the two lists parallel.
    const THashedStringList& lines = m_sectionLines[size_t(s)];
    const qsizetype i = lines.IndexOfName(key);
    if (i < 0) {
        return defaultValue;
    }
    const QString& line = lines.At(i);
    // Returns everything after the first '='. If the stored line has no '=', indexOf gives -1 and
    // the whole line comes back.
    return line.sliced(line.indexOf(u'=') + 1);
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // An unknown section is appended at the end, and its line list grows in the same step so both
    // lists stay parallel.
    qsizetype s = m_sectionNames.IndexOf(section);
    if (s < 0) {
        m_sectionNames.Add(section);
        m_sectionLines.emplace_back();
        s = m_sectionNames.Count() - 1;
    }
    THashedStringList& lines = m_sectionLines[size_t(s)];
    // The value is stored exactly as given, without the trimming that setPlainLines applies on
    // load.
    const QString line = key + u'=' + value;
    // Replacing in place keeps the key at its position in the file; a new key goes at the end of
    // its section.
    const qsizetype i = lines.IndexOfName(key);
    if (i >= 0) {
        lines.Set(i, line);
    } else {
        lines.Add(line);
    }
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    // Missing keys, "12abc" and out-of-range numbers all fail parseInteger, so each returns the
    // default instead of 0.
    return parseInteger(ReadString(section, key, QString()), &value) ? value : defaultValue;
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default is passed on as 1 or 0. "2" and "-1" read as true, while "abc" gives the default
    // rather than false.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TMemIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    static const QRegularExpression kFloat(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty() || !kFloat.match(text).hasMatch()) {
        return defaultValue;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

void TMemIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    // 15 significant digits, shortest form; the exponent as "E-5", "E20".
    QString text = QString::number(value, 'g', 15);
    // Example: 1e-05 formats as "1e-05" and becomes "1E-5", and 1.5e+20 becomes "1.5E20". Infinity
    // and NaN format without an 'e', and ReadFloat rejects that text.
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        QString mantissa = text.first(e);
        QString exponent = text.sliced(e + 1);
        const bool negative = exponent.startsWith(u'-');
        if (exponent.startsWith(u'+') || negative) {
            exponent.remove(0, 1);
        }
        // Leading zeros are stripped but the last digit always stays, so the exponent never
        // becomes empty.
        while (exponent.size() > 1 && exponent.startsWith(u'0')) {
            exponent.remove(0, 1);
        }
        text = mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    WriteString(section, key, text);
}

QTime TMemIniFile::ReadTime(const QString& section, const QString& key, const QTime& defaultValue) const
{
    // Accepts "9:05", "09:05:30" and "09:05:30.5". Missing seconds or fraction read as 0. The
    // fraction is padded on the right, so ".5" is 500 ms, not 5.
    static const QRegularExpression kTime(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?\\s*$"));
    const QString text = ReadString(section, key, QString());
    const QRegularExpressionMatch m = kTime.match(text);
    if (text.isEmpty() || !m.hasMatch()) {
        return defaultValue;
    }
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     m.captured(4).leftJustified(3, u'0').toInt());
    // The pattern lets through "25:00" or "12:60". QTime marks those invalid, and the default is
    // returned instead.
    return time.isValid() ? time : defaultValue;
}

void TMemIniFile::WriteTime(const QString& section, const QString& key, const QTime& value)
{
    // Milliseconds are dropped. An invalid time writes an empty value, which ReadTime turns back
    // into the default.
    WriteString(section, key, value.isValid() ? value.toString(u"hh:mm:ss") : QString());
}

QStringList TMemIniFile::ReadSections() const
{
    // Names come back in file order, and a repeated header appears as many times as it was read.
    return m_sectionNames.Lines();
}

QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    const qsizetype s = m_sectionNames.IndexOf(section);
    if (s < 0) {
        return keys;
    }
    // NameOf gives the part before '='. Bare lines without '=' are skipped, so they do not show up
    // as keys.
    for (const QString& line : m_sectionLines[size_t(s)].Lines()) {
        if (line.contains(u'=')) {
            keys.append(THashedStringList::NameOf(line).toString());
        }
    }
    return keys;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const
{
    const qsizetype s = m_sectionNames.IndexOf(section);
    // Returns the stored lines as they are, bare lines included, or an empty list for an unknown
    // section.
    return s < 0 ? QStringList() : m_sectionLines[size_t(s)].Lines();
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    return m_sectionNames.IndexOf(section) >= 0;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const
{
    const qsizetype s = m_sectionNames.IndexOf(section);
    return s >= 0 && m_sectionLines[size_t(s)].IndexOfName(key) >= 0;
}

void TMemIniFile::EraseSection(const QString& section)
{
    // Removes only the section that IndexOf finds, at the same index in both lists; any other copy
    // under a repeated header stays.
    const qsizetype s = m_sectionNames.IndexOf(section);
    if (s >= 0) {
        m_sectionNames.Delete(s);
        m_sectionLines.erase(m_sectionLines.begin() + s);
    }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key)
{
    const qsizetype s = m_sectionNames.IndexOf(section);
    if (s < 0) {
        return;
    }
    THashedStringList& lines = m_sectionLines[size_t(s)];
    // Only the line that IndexOfName finds is removed. An unknown section or key leaves everything
    // unchanged.
    const qsizetype i = lines.IndexOfName(key);
    if (i >= 0) {
        lines.Delete(i);
    }
}

// Every section gets its header line even when it is empty, so an empty section survives a
// rewrite.
QStringList TMemIniFile::PlainLines() const
{
    QStringList lines;
    for (qsizetype s = 0; s < m_sectionNames.Count(); ++s) {
        lines.append(u'[' + m_sectionNames.At(s) + u']');
        lines.append(m_sectionLines[size_t(s)].Lines());
    }
    return lines;
}

// Keeps the bytes of a file that failed to load, or was refused, before UpdateFile overwrites it.
// A file that has since vanished needs no copy.
bool TMemIniFile::keepDamagedFile(QString* error)
{
    auto fail = [&](const QString& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    if (!QFileInfo::exists(m_fileName)) {
        return true;
    }
    QFile damaged(m_fileName);
    if (!damaged.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("无法保留损坏的文件 %1：%2").arg(m_fileName, damaged.errorString()));
    }
    const QByteArray content = damaged.readAll();
    damaged.close();
    // Never overwrite an earlier copy that holds something else.
    for (int n = 0; n < 1000; ++n) {
        const QString copyName = m_fileName + QStringLiteral(".bad") + (n ? QString::number(n) : QString());
        if (QFileInfo::exists(copyName)) {
            QFile existing(copyName);
            // Sizes are compared first so that a copy of a different size is never read. A copy
            // that cannot be opened counts as different.
            if (existing.size() == content.size() && existing.open(QIODevice::ReadOnly)
                && existing.readAll() == content) {
                return true;
            }
            continue;
        }
        QString reason;
        bool inPlace = false;
        if (!TAtomicFile::writeFile(copyName, content, &reason, &inPlace)) {
            return fail(TAtomicFile::failureText(QStringLiteral("无法保留损坏的文件 %1").arg(copyName), copyName,
                                                 reason, inPlace));
        }
        return true;
    }
    // All 1000 names already hold other content, so the save is refused and the damaged file is
    // left in place.
    return fail(QStringLiteral("无法保留损坏的文件 %1：副本过多").arg(m_fileName));
}

bool TMemIniFile::UpdateFile(QString* error)
{
    // The copy is made once per object: m_damagedFileKept stops later saves from copying again,
    // even though m_loadFailed stays set.
    if (m_loadFailed && !m_damagedFileKept) {
        if (!keepDamagedFile(error)) {
            return false;
        }
        m_damagedFileKept = true;
    }
    // Every line is checked before any byte is written, so a character GB18030 cannot hold aborts
    // the save and leaves the old file untouched.
    for (const QString& line : PlainLines()) {
        if (!TextCodec::canEncode(line)) {
            if (error) {
                *error = QStringLiteral("无法保存文件 %1：“%2”中有无法保存的字符").arg(m_fileName, line);
            }
            return false;
        }
    }
    QByteArray data;
    // GetLines is virtual, so a subclass supplies its own encoded lines here. Every line, the last
    // one included, ends in CRLF.
    for (const QByteArray& line : GetLines()) {
        data += line;
        data += "\r\n";
    }
    QString reason;
    bool inPlace = false;
    // reason and inPlace are only passed on to failureText to build the error text.
    if (!TAtomicFile::writeFile(m_fileName, data, &reason, &inPlace)) {
        if (error) {
            *error = TAtomicFile::failureText(QStringLiteral("无法保存文件 %1").arg(m_fileName), m_fileName, reason,
                                              inPlace);
        }
        return false;
    }
    return true;
}
