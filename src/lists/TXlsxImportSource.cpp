// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TXlsxImportSource.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cstring>

namespace {

// minizip reads the workbook from a byte array through these callbacks.
struct TMemoryZip
{
    const QByteArray* bytes = nullptr;
    ZPOS64_T pos = 0;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int)
{
    auto* z = static_cast<TMemoryZip*>(opaque);
    z->pos = 0;
    return z;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* z = static_cast<TMemoryZip*>(stream);
    const auto total = static_cast<ZPOS64_T>(z->bytes->size());
    if (z->pos >= total) {
        return 0;
    }
    const uLong n = static_cast<uLong>(qMin<ZPOS64_T>(size, total - z->pos));
    std::memcpy(buf, z->bytes->constData() + z->pos, n);
    z->pos += n;
    return n;
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return static_cast<TMemoryZip*>(stream)->pos;
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* z = static_cast<TMemoryZip*>(stream);
    const auto total = static_cast<ZPOS64_T>(z->bytes->size());
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = z->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = total;
        break;
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    default:
        return -1;
    }
    if (offset > total || base + offset > total) {
        return -1;
    }
    z->pos = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

class TZipReader
{
public:
    explicit TZipReader(const QByteArray& bytes)
    {
        m_mem.bytes = &bytes;
        zlib_filefunc64_def f{};
        f.zopen64_file = memOpen;
        f.zread_file = memRead;
        f.zwrite_file = memWrite;
        f.ztell64_file = memTell;
        f.zseek64_file = memSeek;
        f.zclose_file = memClose;
        f.zerror_file = memError;
        f.opaque = &m_mem;
        m_zip = unzOpen2_64("", &f);
    }
    ~TZipReader()
    {
        if (m_zip) {
            unzClose(m_zip);
        }
    }
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // 0 found and read, 1 missing, -1 damaged or too large.
    int read(const QString& name, QByteArray* out, qint64 limit)
    {
        out->clear();
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK) {
            return 1;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            return -1;
        }
        char buf[65536];
        int rc = 0;
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, buf, sizeof buf);
            if (n < 0) {
                rc = -1;
                break;
            }
            if (n == 0) {
                break;
            }
            if (out->size() + n > limit) {
                rc = -1;
                break;
            }
            out->append(buf, n);
        }
        // A wrong CRC shows up only at close.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK) {
            rc = -1;
        }
        return rc;
    }

private:
    TMemoryZip m_mem;
    unzFile m_zip = nullptr;
};

QString damaged()
{
    return QStringLiteral("文件已损坏或不是Excel 2007工作簿(.xlsx)");
}

// The text of a <si> or <is> element: its <t> runs, phonetic runs left out.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    const QStringView end = xml.name();
    const QString endName = end.toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") {
                ++phonetic;
            } else if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh") {
                --phonetic;
            } else if (xml.name() == endName) {
                break;
            }
        }
    }
    return text;
}

// "B12" -> column 1 (0-based), row 11; false when it is no cell reference.
bool parseCellRef(QStringView ref, qint64* column, qint64* row)
{
    qint64 c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 0x80) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384) {
            return false;
        }
        ++i;
    }
    if (i == 0 || i == ref.size()) {
        return false;
    }
    bool ok = false;
    const qint64 r = ref.sliced(i).toLongLong(&ok);
    if (!ok || r < 1 || r > 1048576) {
        return false;
    }
    *column = c - 1;
    *row = r - 1;
    return true;
}

QString relationTarget(const QString& target)
{
    if (target.startsWith(u'/')) {
        return target.mid(1);
    }
    QString t = target;
    QString base = QStringLiteral("xl");
    while (t.startsWith(QLatin1String("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base.isEmpty() ? t : base + u'/' + t;
}

// "2024-01-31T08:05:00" as the other readers show dates: "2024-01-31",
// "08:05:00" or "2024-01-31 08:05:00".
QString isoDateText(const QString& value)
{
    const qsizetype t = value.indexOf(u'T');
    QString day = t < 0 ? value : value.left(t);
    QString time = t < 0 ? QString() : value.mid(t + 1).left(8);
    if (day.contains(u':')) {
        time = day.left(8);
        day.clear();
    }
    if (time == u"00:00:00" && !day.isEmpty()) {
        time.clear();
    }
    return day.isEmpty() ? time : time.isEmpty() ? day : day + u' ' + time;
}

} // namespace

bool TXlsxImportSource::readStyles(const QByteArray& styles, QString* error)
{
    // Custom number formats first, then each cell format's number format.
    QHash<int, ImportSheets::TNumberKind> custom;
    QList<int> xfFormats;
    QXmlStreamReader xml(styles);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt") {
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              ImportSheets::formatCodeKind(a.value(QLatin1String("formatCode"))));
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                if (xfFormats.size() >= 65536) {
                    *error = damaged();
                    return false;
                }
                xfFormats.append(a.value(QLatin1String("numFmtId")).toInt());
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (xml.hasError()) {
        *error = damaged();
        return false;
    }
    for (const int id : std::as_const(xfFormats)) {
        const auto it = custom.constFind(id);
        m_xfKinds.append(it != custom.constEnd() ? it.value() : ImportSheets::builtInFormatKind(id));
    }
    return true;
}

bool TXlsxImportSource::open(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxPartSize) {
        *error = QStringLiteral("文件过大");
        return false;
    }
    return openBytes(file.readAll(), error);
}

bool TXlsxImportSource::readPart(const QString& name, QByteArray* out, QString* error) const
{
    TZipReader zip(m_bytes);
    if (!zip.isOpen()) {
        *error = damaged();
        return false;
    }
    const int rc = zip.read(name, out, kMaxPartSize);
    if (rc != 0) {
        *error = rc > 0 ? damaged() : QStringLiteral("文件已损坏或内容过大（%1）").arg(name);
        return false;
    }
    return true;
}

bool TXlsxImportSource::openBytes(const QByteArray& bytes, QString* error)
{
    m_bytes = bytes;
    m_sheetNames.clear();
    m_sheetParts.clear();
    m_sharedStrings.clear();
    m_xfKinds.clear();
    m_date1904 = false;
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // A password-protected .xlsx is an OLE2 container holding the
        // encrypted package.
        *error = QStringLiteral("文件受密码保护（已加密），请在Excel中取消密码后再导入");
        return false;
    }
    TZipReader zip(m_bytes);
    if (!zip.isOpen()) {
        *error = damaged();
        return false;
    }

    QByteArray rels;
    if (zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels, kMaxPartSize) != 0) {
        *error = damaged();
        return false;
    }
    QHash<QString, QString> worksheetTargets;
    {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
                const auto a = xml.attributes();
                if (a.value(QLatin1String("Type")).endsWith(u"/worksheet")) {
                    worksheetTargets.insert(a.value(QLatin1String("Id")).toString(), relationTarget(a.value(QLatin1String("Target")).toString()));
                }
            }
        }
        if (xml.hasError()) {
            *error = damaged();
            return false;
        }
    }

    QByteArray workbook;
    if (zip.read(QStringLiteral("xl/workbook.xml"), &workbook, kMaxPartSize) != 0) {
        *error = damaged();
        return false;
    }
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"workbookPr") {
                const QStringView v = xml.attributes().value(QLatin1String("date1904"));
                m_date1904 = v == u"1" || v == u"true";
            } else if (xml.tokenType() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                QString id;
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.name() == u"id") {
                        id = a.value().toString();
                    }
                }
                const auto it = worksheetTargets.constFind(id);
                if (it != worksheetTargets.constEnd()) {
                    m_sheetNames.append(xml.attributes().value(QLatin1String("name")).toString());
                    m_sheetParts.append(it.value());
                }
            }
        }
        if (xml.hasError()) {
            *error = damaged();
            return false;
        }
    }
    if (m_sheetNames.isEmpty()) {
        *error = QStringLiteral("工作簿中没有工作表");
        return false;
    }

    // Without styles every number is a plain number.
    QByteArray styles;
    const int stylesRead = zip.read(QStringLiteral("xl/styles.xml"), &styles, kMaxPartSize);
    if (stylesRead < 0 || (stylesRead == 0 && !readStyles(styles, error))) {
        *error = damaged();
        return false;
    }

    QByteArray shared;
    const int rc = zip.read(QStringLiteral("xl/sharedStrings.xml"), &shared, kMaxPartSize);
    if (rc < 0) {
        *error = damaged();
        return false;
    }
    if (rc == 0) {
        QXmlStreamReader xml(shared);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
                m_sharedStrings.append(readRichText(xml));
            }
        }
        if (xml.hasError()) {
            *error = damaged();
            return false;
        }
    }
    return true;
}

bool TXlsxImportSource::readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error)
{
    *out = {};
    if (index < 0 || index >= m_sheetParts.size()) {
        *error = QStringLiteral("找不到工作表");
        return false;
    }
    QByteArray part;
    if (!readPart(m_sheetParts.at(index), &part, error)) {
        return false;
    }

    QList<QStringList> cells;
    qint64 slots = 0;
    qint64 nextRow = 0;
    qint64 row = -1;
    qint64 nextColumn = 0;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"row") {
            bool ok = false;
            const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
            row = ok && r >= 1 && r <= 1048576 ? r - 1 : nextRow;
            if (row >= 1048576) {
                *error = QStringLiteral("工作表行数超出Excel的上限");
                return false;
            }
            nextRow = row + 1;
            nextColumn = 0;
            continue;
        }
        if (xml.name() != u"c") {
            continue;
        }
        const auto attrs = xml.attributes();
        const QString type = attrs.value(QLatin1String("t")).toString();
        const qsizetype style = attrs.value(QLatin1String("s")).toLongLong();
        qint64 column = nextColumn;
        qint64 cellRow = row < 0 ? 0 : row;
        const QStringView ref = attrs.value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseCellRef(ref, &column, &cellRow)) {
            *error = damaged();
            return false;
        }
        if (row < 0) {
            row = cellRow;
            nextRow = row + 1;
        }
        nextColumn = column + 1;

        QString value;
        QString inlineText;
        bool hasValue = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"c") {
                break;
            }
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"v") {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    inlineText = readRichText(xml);
                    hasValue = true;
                }
            }
        }
        if (!hasValue) {
            continue;
        }
        QString text;
        if (type == u"s") {
            bool ok = false;
            const qint64 i = value.trimmed().toLongLong(&ok);
            if (!ok || i < 0 || i >= m_sharedStrings.size()) {
                *error = damaged();
                return false;
            }
            text = m_sharedStrings.at(i);
        } else if (type == u"inlineStr") {
            text = inlineText;
        } else if (type == u"b") {
            text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == u"str" || type == u"e") {
            text = value;
        } else if (type == u"d") {
            // An ISO 8601 date written as text.
            text = isoDateText(value.trimmed());
        } else {
            bool ok = false;
            const double d = value.trimmed().toDouble(&ok);
            const ImportSheets::TNumberKind kind = m_xfKinds.value(style, ImportSheets::TNumberKind::nkNumber);
            text = !ok ? value
                : kind == ImportSheets::TNumberKind::nkNumber ? ImportSheets::numberText(d)
                                                             : ImportSheets::dateText(d, kind, m_date1904);
        }
        if (text.isEmpty()) {
            continue;
        }
        if (cellRow >= cells.size()) {
            slots += cellRow + 1 - cells.size();
            if (slots > kMaxCells) {
                *error = QStringLiteral("工作表过大，无法导入");
                return false;
            }
            cells.resize(cellRow + 1);
        }
        QStringList& r = cells[cellRow];
        if (column >= r.size()) {
            slots += column + 1 - r.size();
            if (slots > kMaxCells) {
                *error = QStringLiteral("工作表过大，无法导入");
                return false;
            }
            r.resize(column + 1);
        }
        r[column] = text;
    }
    if (xml.hasError()) {
        *error = QStringLiteral("文件已损坏：%1").arg(xml.errorString());
        return false;
    }
    ImportSheets::fromCells(std::move(cells), firstRowHeader, out);
    return true;
}
