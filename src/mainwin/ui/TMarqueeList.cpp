// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TMarqueeList.h"

#include "render/ColorRules.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Measuring only needs the resolution the strips are painted at.
const QImage& measureDevice()
{
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return device;
}

// Decodes straight to the size it is shown at, so a folder of camera photos
// costs neither the memory nor the time of full-size pictures.
QImage decodeScaled(const QString& fileName, const QSize& size)
{
    QImageReader reader(fileName);
    // An invalid or empty size leaves the reader at the image's full size.
    if (size.isValid() && !size.isEmpty()) {
        reader.setScaledSize(size);
    }
    return reader.read();
}

// Finds the names that can be the widest of a long list without laying each
// out: for the scripts that need no shaping, a line's advance is the sum of
// its characters' advances plus the kerning of neighbouring pairs, and both
// are measured once per character and pair. Ideographs, kana and Hangul
// syllables keep their full width next to each other, so only pairs with a
// narrower character are measured. Names in other scripts are measured
// whole; names with line breaks or control characters are always laid out.
class TNameAdvances
{
public:
    // The tables cover every UTF-16 code unit. kUnknown marks a unit not yet classified and NaN an
    // advance not yet measured. The ASCII pair table has 128×128 slots, indexed by first * 0x80 +
    // second.
    TNameAdvances(const QFont& font, const QPaintDevice* device)
        : m_metrics(font, device)
        , m_kinds(0x10000, kUnknown)
        , m_advances(0x10000, std::numeric_limits<qreal>::quiet_NaN())
        , m_asciiPairs(0x80 * 0x80, std::numeric_limits<qreal>::quiet_NaN())
    {
    }

    // Indexes of the names that need the full layout to find the widest:
    // every name whose advance comes within kBand of the greatest (at most
    // kSample of those, widest first) and every name that must be laid out.
    QList<qsizetype> widestNames(const QStringList& names)
    {
        // Worked example: estimates of 100.0, 99.7 and 98.0 give a widest of 100.0. The 0.5 band
        // keeps 100.0 and 99.7 and drops 98.0. Names that must be laid out come first, whatever
        // their width. An empty list gives an empty result.
        QList<qsizetype> result;
        std::vector<std::pair<qreal, qsizetype>> estimates;
        estimates.reserve(size_t(names.size()));
        qreal widest = -1;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const qreal a = advance(names.at(i));
            if (a < 0) {
                result.append(i);
            } else {
                estimates.emplace_back(a, i);
                widest = std::max(widest, a);
            }
        }
        // When every name needs layout, estimates is already empty and widest stays -1.
        std::erase_if(estimates, [widest](const auto& e) { return e.first < widest - kBand; });
        const size_t keep = std::min(estimates.size(), kSample);
        // Only the first keep entries are sorted, largest first; the rest stay in any order.
        std::partial_sort(estimates.begin(), estimates.begin() + qsizetype(keep), estimates.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < keep; ++i) {
            result.append(estimates[i].second);
        }
        return result;
    }

    // The advance of a one-line name as the text layout counts it (trailing
    // blanks included); negative when the name must be laid out.
    qreal advance(const QString& name)
    {
        // An empty name has advance 0.
        const qsizetype end = name.size();
        qreal sum = 0;
        char16_t previous = 0;
        quint8 previousKind = kUnknown;
        for (qsizetype i = 0; i < end; ++i) {
            const char16_t c = name.at(i).unicode();
            const quint8 k = kind(c);
            if (k == kLayout) {
                return -1;
            }
            if (k == kShaped) {
                // One shaped character makes the whole name measured at once, and the sum so far
                // is discarded.
                return m_metrics.horizontalAdvance(name);
            }
            sum += charAdvance(c);
            // Kerning is skipped only between two wide characters; every other neighbouring pair,
            // wide with narrow included, is measured.
            if (i > 0 && !(k == kWide && previousKind == kWide)) {
                sum += pairKerning(previous, c);
            }
            previous = c;
            previousKind = k;
        }
        return sum;
    }

    // A band of half a pixel holds the names that can round to the widest.
    static constexpr qreal kBand = 0.5;
    static constexpr size_t kSample = 16;

private:
    enum : quint8 { kUnknown, kNarrow, kWide, kShaped, kLayout };

    quint8 kind(char16_t c)
    {
        // A reference into the cache, so the classification is stored on first use.
        quint8& k = m_kinds[c];
        if (k == kUnknown) {
            k = classify(c);
        }
        return k;
    }

    static quint8 classify(char16_t c)
    {
        const QChar ch(c);
        // A surrogate half stands for a character outside the basic plane, so any name with one is
        // measured whole.
        if (ch.isSurrogate()) {
            return kShaped;
        }
        switch (ch.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return kLayout;
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
            return kShaped;
        default:
            break;
        }
        switch (ch.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
            return kWide;
        case QChar::Script_Hangul:
            // Only the precomposed syllable block counts as wide; Hangul jamo need shaping.
            return c >= 0xAC00 && c <= 0xD7A3 ? kWide : kShaped;
        case QChar::Script_Common:
            // Common characters are wide only in the CJK symbols and punctuation block and the
            // fullwidth forms; all other common characters count as narrow.
            return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60) ? kWide : kNarrow;
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            return kNarrow;
        default:
            return kShaped;
        }
    }

    qreal charAdvance(char16_t c)
    {
        qreal& a = m_advances[c];
        if (std::isnan(a)) {
            a = m_metrics.horizontalAdvance(QString(QChar(c)));
        }
        return a;
    }

    qreal pairKerning(char16_t first, char16_t second)
    {
        if (first < 0x80 && second < 0x80) {
            qreal& k = m_asciiPairs[first * 0x80 + second];
            if (std::isnan(k)) {
                k = measurePair(first, second);
            }
            return k;
        }
        // Packs the two 16-bit units into one hash key.
        const quint32 key = (quint32(first) << 16) | second;
        auto it = m_otherPairs.constFind(key);
        if (it == m_otherPairs.constEnd()) {
            it = m_otherPairs.insert(key, measurePair(first, second));
        }
        return it.value();
    }

    qreal measurePair(char16_t first, char16_t second)
    {
        const QChar pair[2] = {QChar(first), QChar(second)};
        // Kerning is the pair's advance minus the two single advances. For example, 'A' at 7.0,
        // 'V' at 7.0 and "AV" at 13.2 give -0.8.
        return m_metrics.horizontalAdvance(QString(pair, 2)) - charAdvance(first) - charAdvance(second);
    }

    QFontMetricsF m_metrics;
    std::vector<quint8> m_kinds;
    std::vector<qreal> m_advances;
    std::vector<qreal> m_asciiPairs;
    QHash<quint32, qreal> m_otherPairs;
};

} // namespace

void TMarqueeList::setLook(const TMarqueeLook& look)
{
    // In picture mode names sit at the bottom of their cells; otherwise they are centred
    // vertically. Titles are always centred.
    m_look = look;
    m_nameRenderer.setEffect(look.ListEffect);
    m_nameRenderer.setAlignment(AlignmentFromSetting(look.ListAlign));
    m_nameRenderer.setLayout(look.PictureMode ? tlBottom : tlCenter);
    m_titleRenderer.setEffect(look.TitleEffect);
    m_titleRenderer.setAlignment(taCenter);
    m_titleRenderer.setLayout(tlCenter);
}

void TMarqueeList::Clear()
{
    m_sections.clear();
    m_sectionTops.clear();
    // Clear leaves the look alone; only the built list and its sizes are reset.
    m_picture.clear();
    m_topImage = QImage();
    m_bottomImage = QImage();
    m_sectionsBottom = m_windowHeight = 0;
    m_width = m_contentHeight = m_topHeight = m_bottomHeight = 0;
}

QSize TMarqueeList::PictureFileSize(const QString& fileName)
{
    // An empty name or a path that is not a file gives an invalid size. Valid sizes have each side
    // raised to at least kMinPictureSide.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        return {};
    }
    QImageReader reader(fileName);
    QSize size = reader.size();
    if (!size.isValid()) {
        // Some formats only tell their size once decoded.
        size = reader.read().size();
    }
    if (!size.isValid() || size.isEmpty()) {
        return {};
    }
    return {std::max(size.width(), kMinPictureSide), std::max(size.height(), kMinPictureSide)};
}

QRectF TMarqueeList::FitIntoCell(const QSizeF& picture, const QRectF& cell)
{
    // Worked example: a 400×300 picture in a 200×200 cell is wider in proportion (1.33 > 1). It
    // becomes 200×150 and is centred 25 px down from the cell top.
    if (picture.isEmpty() || cell.isEmpty()) {
        return {};
    }
    QSizeF fitted;
    if (picture.width() / picture.height() > cell.width() / cell.height()) {
        fitted = QSizeF(cell.width(), cell.width() * picture.height() / picture.width());
    } else {
        fitted = QSizeF(cell.height() * picture.width() / picture.height(), cell.height());
    }
    return QRectF(cell.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

QRectF TMarqueeList::cellRect(int section, int row, int column) const
{
    // Out-of-range sections give an empty rectangle; row and column are not checked.
    if (section < 0 || section >= m_sections.size()) {
        return {};
    }
    const TMarqueeItem& s = m_sections.at(section);
    const qreal cw = qreal(m_width) / std::max(s.Columns, 1);
    const qreal y = m_sectionTops.at(section) + s.TitleHeight + qreal(row) * s.RowHeight;
    return QRectF(column * cw, y, cw, s.RowHeight);
}

void TMarqueeList::Build(const QList<TMarqueeItem>& sections, int width, int windowHeight)
{
    Clear();
    m_sections = sections;
    // The width is at least 1 and the window height at least 0, so the measuring below never
    // divides by zero width.
    m_width = std::max(width, 1);
    m_windowHeight = std::max(windowHeight, 0);
    Measure(m_width);
    // One blank window height comes before the top picture and another after the content, which is
    // why the picture's height adds 2 * m_windowHeight.
    qint64 y = qint64(m_windowHeight) + m_topHeight;
    for (const TMarqueeItem& s : std::as_const(m_sections)) {
        // Each section's top is capped at the largest int instead of overflowing.
        m_sectionTops.append(int(std::min<qint64>(y, std::numeric_limits<int>::max())));
        y += s.TitleHeight + qint64(s.RowHeight) * s.Rows;
    }
    m_sectionsBottom = int(std::min<qint64>(y, std::numeric_limits<int>::max()));
    m_picture.reset(m_width, m_contentHeight + 2 * m_windowHeight);
    // Painted strip by strip as the list scrolls into them: the window shows
    // at once whatever the winner count.
    m_picture.setStripPainter([this](int index) { PaintStrip(index); });
}

void TMarqueeList::Measure(int width)
{
    const QPaintDevice* device = &measureDevice();
    const TFont& nameFont = m_look.ListFont;
    TNameAdvances advances(TAFont::toQFont(nameFont), device);
    for (TMarqueeItem& s : m_sections) {
        // The name count is recorded here so it is still known after the names are released.
        s.NameCount = int(s.Names.size());
        int cellWidth = 0;
        // Only the candidates picked by TNameAdvances are laid out; the cell is as wide as the
        // widest of them.
        for (const qsizetype i : advances.widestNames(s.Names)) {
            cellWidth = std::max(cellWidth, m_nameRenderer.MeasureText(device, s.Names.at(i), nameFont, 0, 0).width());
        }
        // The first readable photo of the section stands for all of them.
        QSize picture;
        if (m_look.PictureMode) {
            for (const QString& file : std::as_const(s.PictureFiles)) {
                picture = PictureFileSize(file);
                if (picture.isValid()) {
                    break;
                }
            }
            if (picture.isValid()) {
                // A non-zero ImageWidth overrides the width. Otherwise the cell takes the wider of
                // the text and the photo, and is never wider than the list.
                cellWidth = m_look.ImageWidth != 0 ? m_look.ImageWidth : std::max(cellWidth, picture.width());
                cellWidth = std::min(cellWidth, width);
            }
        }
        s.CellWidth = std::max(cellWidth, 0);
        // Worked example: width 800, with CellWidth plus kColumnGap at 200, gives 4 columns. For
        // 10 names and ListMaxCols 3 that becomes 3 columns and (10 - 1) / 3 + 1 = 4 rows.
        const int fit = std::max(width / (s.CellWidth + kColumnGap), 1);
        s.Columns = std::max(std::min(std::min(fit, s.NameCount), int(m_look.ListMaxCols)), 1);
        // A section without names still gets 1 column and 1 row.
        s.Rows = std::max((s.NameCount - 1) / s.Columns + 1, 1);

        s.TitleHeight = m_titleRenderer.MeasureText(device, s.Title, m_look.TitleFont, 0, 0).height();
        if (s.NameCount == 0) {
            // An empty section's row is half the title's height.
            s.RowHeight = s.TitleHeight / 2;
        } else {
            s.RowHeight = m_nameRenderer.MeasureText(device, s.Names.first(), nameFont, 0, 0).height();
            if (picture.isValid()) {
                // The photo's aspect sets a minimum row height. A 200 px cell with a 400×300 photo
                // needs 150 px.
                s.RowHeight = std::max(s.RowHeight, s.CellWidth * picture.height() / picture.width());
            }
        }
    }

    const auto pictureHeight = [width](const QString& file) {
        const QSize size = PictureFileSize(file);
        // The picture is scaled to the full list width, keeping its aspect; qint64 keeps the
        // product from overflowing.
        return size.isValid() ? int(qint64(width) * size.height() / size.width()) : 0;
    };
    m_topHeight = pictureHeight(m_look.TopPicture);
    m_bottomHeight = pictureHeight(m_look.BottomPicture);
    qint64 content = m_topHeight + m_bottomHeight;
    for (const TMarqueeItem& s : std::as_const(m_sections)) {
        content += s.TitleHeight + qint64(s.RowHeight) * s.Rows;
    }
    // The content height is capped at a quarter of the int range.
    m_contentHeight = int(std::min<qint64>(content, std::numeric_limits<int>::max() / 4));
}

void TMarqueeList::PaintStrip(int index)
{
    // Strip index covers the picture rows [top, bottom).
    const int top = index * TMarqueePicture::kStripHeight;
    const int bottom = top + TMarqueePicture::kStripHeight;
    PaintPicture(m_look.TopPicture, &m_topImage, m_windowHeight, m_topHeight, top, bottom);
    for (int i = 0; i < m_sections.size(); ++i) {
        const TMarqueeItem& s = m_sections.at(i);
        const int sectionTop = m_sectionTops.at(i);
        const qint64 sectionBottom = sectionTop + s.TitleHeight + qint64(s.RowHeight) * s.Rows;
        // Section tops only increase, so once a section starts below the strip, none of the later
        // ones can cross it.
        if (sectionTop >= bottom) {
            break;
        }
        if (sectionBottom > top) {
            PaintSection(i, top, bottom);
        }
    }
    PaintPicture(m_look.BottomPicture, &m_bottomImage, m_sectionsBottom, m_bottomHeight, top, bottom);
}

void TMarqueeList::PaintPicture(const QString& fileName, QImage* decoded, int y, int height, int top, int bottom)
{
    // Pictures that are absent or do not cross this strip are skipped, and so are never decoded.
    if (height <= 0 || y >= bottom || y + height <= top) {
        return;
    }
    // Decoded once, when the first strip it crosses is painted.
    if (decoded->isNull()) {
        *decoded = decodeScaled(fileName, QSize(m_width, height));
    }
    if (!decoded->isNull()) {
        const QRect target(0, y, m_width, height);
        const QImage& image = *decoded;
        m_picture.paintBand(y, y + height, [&](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, image);
        });
    }
}

QColor TMarqueeList::CellColor(int row, int column) const
{
    // The colour depends on the list style, the row and the column, and is chosen from the two
    // list colours with their alphas.
    return WinnerCellColor(m_look.ListStyle, row, column, ToQColor(m_look.ListAlpha1, m_look.ListColor1),
                           ToQColor(m_look.ListAlpha2, m_look.ListColor2));
}

void TMarqueeList::PaintSection(int index, int top, int bottom)
{
    const TMarqueeItem& s = m_sections.at(index);

    const int titleTop = m_sectionTops.at(index);
    const int titleHeight = s.TitleHeight;
    // The title bar is painted only when it crosses the strip.
    if (titleTop < bottom && titleTop + titleHeight > top) {
        m_picture.paintBand(titleTop, titleTop + titleHeight, [&](QPainter& p) {
            const QColor first = ToQColor(m_look.TitleAlpha, m_look.TitleColor1);
            const QColor second = ToQColor(m_look.TitleAlpha, m_look.TitleColor2);
            // The title styles are the first four gradual styles; a larger
            // stored value has always drawn top-centre-bottom.
            const TGradualStyle style =
                m_look.TitleStyle > gsVerCenter ? gsVerCenter : TGradualStyle(m_look.TitleStyle);
            const QRect band(0, titleTop, m_width, titleHeight);
            p.fillRect(band, GradientBrush(style, first, second, band));
            m_titleRenderer.DrawText(p, s.Title, 0, titleTop, m_width, titleHeight, m_look.TitleFont);
        });
    }
    // With no row height there are no rows to paint, and the divisions below would be by zero.
    if (s.RowHeight <= 0) {
        return;
    }

    // Only the rows that cross [top, bottom).
    const int rowsTop = titleTop + titleHeight;
    // Worked example: strip 1000–1100, rows starting at 940, RowHeight 50 gives rows 60 / 50 = 1
    // to 159 / 50 = 3. A strip that starts above rowsTop truncates toward zero and is clamped to
    // row 0.
    const int firstRow = std::max(0, (top - rowsTop) / s.RowHeight);
    const int lastRow = std::min(s.Rows - 1, int((qint64(bottom) - 1 - rowsTop) / s.RowHeight));
    const qreal cw = qreal(m_width) / s.Columns;
    const bool drawPictures = m_look.PictureMode;
    for (int r = firstRow; r <= lastRow; ++r) {
        const int rowTop = rowsTop + r * s.RowHeight;
        const int next = r * s.Columns;
        // Photos are decoded before the band is painted, one slot per column.
        QList<QImage> photos(s.Columns);
        QList<QRectF> photoBoxes(s.Columns);
        if (drawPictures) {
            for (int c = 0; c < s.Columns && next + c < s.Names.size(); ++c) {
                const QString file = s.PictureFiles.value(next + c);
                // Only the file header is read here. The box is fitted to that size, and the photo
                // is decoded straight at the box size.
                const QSize size = file.isEmpty() ? QSize() : QImageReader(file).size();
                const QRectF cell(c * cw, rowTop, cw, s.RowHeight);
                QRectF box = size.isValid() ? FitIntoCell(QSizeF(size), cell) : QRectF();
                photos[c] =
                    file.isEmpty() || !QFileInfo(file).isFile() ? QImage() : decodeScaled(file, box.size().toSize());
                // When the header gives no size, the photo was decoded at full size and is fitted
                // from the decoded image instead.
                if (!photos[c].isNull() && box.isEmpty()) {
                    box = FitIntoCell(QSizeF(photos[c].size()), cell);
                }
                photoBoxes[c] = box;
            }
        }
        m_picture.paintBand(rowTop, rowTop + s.RowHeight, [&](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            for (int c = 0; c < s.Columns; ++c) {
                const QRectF cell(c * cw, rowTop, cw, s.RowHeight);
                const QColor fill = CellColor(r, c);
                // An invalid colour leaves the cell unfilled.
                if (fill.isValid()) {
                    p.fillRect(cell, fill);
                }
                const int i = next + c;
                // Cells past the last name in a short final row keep their fill but get no text.
                if (i >= s.Names.size()) {
                    continue;
                }
                const bool photo = drawPictures && !photos.at(c).isNull();
                if (photo) {
                    p.drawImage(photoBoxes.at(c), photos.at(c));
                }
                // The name is drawn when there is no photo, or when captions are turned on.
                if (!photo || m_look.CaptionVisible) {
                    m_nameRenderer.DrawText(p, s.Names.at(i), cell.x(), cell.y(), cell.width(), cell.height(),
                                            m_look.ListFont);
                }
            }
        });
    }
}
