// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TMarqueeList.h"

#include "render/ColorRules.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// Measuring only needs the resolution the strips are painted at.
const QImage& measureDevice()
{
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return device;
}

TAlignment nameAlignment(quint8 align)
{
    switch (align) {
    case 1:
        return taLeftJustify;
    case 2:
        return taRightJustify;
    default:
        return taCenter;
    }
}

// Decodes straight to the size it is shown at, so a folder of camera photos
// costs neither the memory nor the time of full-size pictures.
QImage decodeScaled(const QString& fileName, const QSize& size)
{
    QImageReader reader(fileName);
    if (size.isValid() && !size.isEmpty()) {
        reader.setScaledSize(size);
    }
    return reader.read();
}

} // namespace

void TMarqueeList::setLook(const TMarqueeLook& look)
{
    m_look = look;
    m_nameRenderer.setEffect(look.ListEffect);
    m_nameRenderer.setAlignment(nameAlignment(look.ListAlign));
    m_nameRenderer.setLayout(look.PictureMode ? tlBottom : tlCenter);
    m_titleRenderer.setEffect(look.TitleEffect);
    m_titleRenderer.setAlignment(taCenter);
    m_titleRenderer.setLayout(tlCenter);
}

void TMarqueeList::Clear()
{
    m_sections.clear();
    m_sectionTops.clear();
    m_picture.clear();
    m_topImage = QImage();
    m_bottomImage = QImage();
    m_sectionsBottom = m_windowHeight = 0;
    m_width = m_contentHeight = m_topHeight = m_bottomHeight = 0;
}

QSize TMarqueeList::PictureFileSize(const QString& fileName)
{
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
    m_width = std::max(width, 1);
    m_windowHeight = std::max(windowHeight, 0);
    Measure(m_width);
    qint64 y = qint64(m_windowHeight) + m_topHeight;
    for (const TMarqueeItem& s : std::as_const(m_sections)) {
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
    for (TMarqueeItem& s : m_sections) {
        s.NameCount = int(s.Names.size());
        int cellWidth = 0;
        // The full text layout of every name takes long for a list of tens
        // of thousands: the font's advances pick the few names that can be
        // the widest, and only those are laid out.
        const QFontMetricsF metrics(TAFont::toQFont(nameFont), device);
        QList<qreal> advances;
        advances.reserve(s.Names.size());
        qreal widest = 0;
        bool plain = true;
        for (const QString& name : std::as_const(s.Names)) {
            plain = plain && !name.contains(u'\n');
            advances.append(metrics.horizontalAdvance(name));
            widest = std::max(widest, advances.last());
        }
        for (qsizetype i = 0; i < s.Names.size(); ++i) {
            if (!plain || advances.at(i) >= widest * kWidestShare - 2) {
                cellWidth = std::max(cellWidth,
                                     m_nameRenderer.MeasureText(device, s.Names.at(i), nameFont, 0, 0).width());
            }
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
                cellWidth = m_look.ImageWidth != 0 ? m_look.ImageWidth : std::max(cellWidth, picture.width());
                cellWidth = std::min(cellWidth, width);
            }
        }
        s.CellWidth = std::max(cellWidth, 0);
        const int fit = std::max(width / (s.CellWidth + kColumnGap), 1);
        s.Columns = std::max(std::min(std::min(fit, s.NameCount), int(m_look.ListMaxCols)), 1);
        s.Rows = std::max((s.NameCount - 1) / s.Columns + 1, 1);

        s.TitleHeight = m_titleRenderer.MeasureText(device, s.Title, m_look.TitleFont, 0, 0).height();
        if (s.NameCount == 0) {
            s.RowHeight = s.TitleHeight / 2;
        } else {
            s.RowHeight = m_nameRenderer.MeasureText(device, s.Names.first(), nameFont, 0, 0).height();
            if (picture.isValid()) {
                s.RowHeight = std::max(s.RowHeight, s.CellWidth * picture.height() / picture.width());
            }
        }
    }

    const auto pictureHeight = [width](const QString& file) {
        const QSize size = PictureFileSize(file);
        return size.isValid() ? int(qint64(width) * size.height() / size.width()) : 0;
    };
    m_topHeight = pictureHeight(m_look.TopPicture);
    m_bottomHeight = pictureHeight(m_look.BottomPicture);
    qint64 content = m_topHeight + m_bottomHeight;
    for (const TMarqueeItem& s : std::as_const(m_sections)) {
        content += s.TitleHeight + qint64(s.RowHeight) * s.Rows;
    }
    m_contentHeight = int(std::min<qint64>(content, std::numeric_limits<int>::max() / 4));
}

void TMarqueeList::PaintStrip(int index)
{
    const int top = index * TMarqueePicture::kStripHeight;
    const int bottom = top + TMarqueePicture::kStripHeight;
    PaintPicture(m_look.TopPicture, &m_topImage, m_windowHeight, m_topHeight, top, bottom);
    for (int i = 0; i < m_sections.size(); ++i) {
        const TMarqueeItem& s = m_sections.at(i);
        const int sectionTop = m_sectionTops.at(i);
        const qint64 sectionBottom = sectionTop + s.TitleHeight + qint64(s.RowHeight) * s.Rows;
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
    int parity = 0;
    switch (m_look.ListStyle) {
    case 0:
        parity = row;
        break;
    case 1:
        parity = column;
        break;
    case 2:
        parity = row + column;
        break;
    case 3:
        parity = 0;
        break;
    case 4:
        parity = 1;
        break;
    default:
        return {};
    }
    return parity % 2 == 0 ? ToQColor(m_look.ListAlpha1, m_look.ListColor1)
                           : ToQColor(m_look.ListAlpha2, m_look.ListColor2);
}

void TMarqueeList::PaintSection(int index, int top, int bottom)
{
    const TMarqueeItem& s = m_sections.at(index);

    const int titleTop = m_sectionTops.at(index);
    const int titleHeight = s.TitleHeight;
    if (titleTop < bottom && titleTop + titleHeight > top) {
        m_picture.paintBand(titleTop, titleTop + titleHeight, [&](QPainter& p) {
            const QColor first = ToQColor(m_look.TitleAlpha, m_look.TitleColor1);
            const QColor second = ToQColor(m_look.TitleAlpha, m_look.TitleColor2);
            const bool horizontal = m_look.TitleStyle == 0 || m_look.TitleStyle == 2;
            QLinearGradient gradient = horizontal ? QLinearGradient(0, titleTop, m_width, titleTop)
                                                  : QLinearGradient(0, titleTop, 0, titleTop + titleHeight);
            gradient.setColorAt(0, first);
            if (m_look.TitleStyle >= 2) {
                gradient.setColorAt(0.5, second);
                gradient.setColorAt(1, first);
            } else {
                gradient.setColorAt(1, second);
            }
            p.fillRect(QRect(0, titleTop, m_width, titleHeight), gradient);
            m_titleRenderer.DrawText(p, s.Title, 0, titleTop, m_width, titleHeight, m_look.TitleFont);
        });
    }
    if (s.RowHeight <= 0) {
        return;
    }

    // Only the rows that cross [top, bottom).
    const int rowsTop = titleTop + titleHeight;
    const int firstRow = std::max(0, (top - rowsTop) / s.RowHeight);
    const int lastRow = std::min(s.Rows - 1, int((qint64(bottom) - 1 - rowsTop) / s.RowHeight));
    const qreal cw = qreal(m_width) / s.Columns;
    const bool drawPictures = m_look.PictureMode;
    for (int r = firstRow; r <= lastRow; ++r) {
        const int rowTop = rowsTop + r * s.RowHeight;
        const int next = r * s.Columns;
        QList<QImage> photos(s.Columns);
        QList<QRectF> photoBoxes(s.Columns);
        if (drawPictures) {
            for (int c = 0; c < s.Columns && next + c < s.Names.size(); ++c) {
                const QString file = s.PictureFiles.value(next + c);
                const QSize size = file.isEmpty() ? QSize() : QImageReader(file).size();
                const QRectF cell(c * cw, rowTop, cw, s.RowHeight);
                QRectF box = size.isValid() ? FitIntoCell(QSizeF(size), cell) : QRectF();
                photos[c] = file.isEmpty() || !QFileInfo(file).isFile() ? QImage()
                                                                         : decodeScaled(file, box.size().toSize());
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
                if (fill.isValid()) {
                    p.fillRect(cell, fill);
                }
                const int i = next + c;
                if (i >= s.Names.size()) {
                    continue;
                }
                const bool photo = drawPictures && !photos.at(c).isNull();
                if (photo) {
                    p.drawImage(photoBoxes.at(c), photos.at(c));
                }
                if (!photo || m_look.CaptionVisible) {
                    m_nameRenderer.DrawText(p, s.Names.at(i), cell.x(), cell.y(), cell.width(), cell.height(),
                                            m_look.ListFont);
                }
            }
        });
    }
}
