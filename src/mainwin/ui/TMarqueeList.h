// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/ui/TMarqueeItem.h"
#include "mainwin/ui/TMarqueeLook.h"
#include "mainwin/ui/TMarqueePicture.h"
#include "render/TAFont.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

// The content of the winner window: the sections measured for the window's
// width and painted into one tall list picture, strip by strip as the list
// scrolls into each. The picture starts and ends with a window height of
// transparent space, so the list scrolls in from below and out at the top.
class TMarqueeList
{
public:
    TMarqueeList() = default;
    // The picture paints through this list: it stays where it was built.
    TMarqueeList(const TMarqueeList&) = delete;
    TMarqueeList& operator=(const TMarqueeList&) = delete;

    // Horizontal room a cell needs besides its widest name.
    static constexpr int kColumnGap = 20;
    // Smallest width and height counted for a picture file.
    static constexpr int kMinPictureSide = 10;

    const TMarqueeLook& look() const { return m_look; }
    void setLook(const TMarqueeLook& look);

    // Measures the sections for width and lays them out below windowHeight
    // rows of empty space; the picture paints a strip when it first shows.
    // Photos are decoded at the size they are shown.
    void Build(const QList<TMarqueeItem>& sections, int width, int windowHeight);
    void Clear();

    const QList<TMarqueeItem>& sections() const { return m_sections; }
    const TMarqueePicture& picture() const { return m_picture; }
    int width() const { return m_picture.width(); }
    // Content height plus twice the window height.
    int height() const { return m_picture.height(); }
    int contentHeight() const { return m_contentHeight; }
    int topPictureHeight() const { return m_topHeight; }
    int bottomPictureHeight() const { return m_bottomHeight; }
    // Top of a section's title bar in the list picture.
    int sectionTop(int index) const { return m_sectionTops.value(index, -1); }
    // A cell of a section in list coordinates (row and column from 0).
    QRectF cellRect(int section, int row, int column) const;

    // The size of a picture file as the measuring counts it: each side at
    // least kMinPictureSide; invalid when the file cannot be read.
    static QSize PictureFileSize(const QString& fileName);
    // A picture's box fitted into the cell, keeping its proportions, centred.
    static QRectF FitIntoCell(const QSizeF& picture, const QRectF& cell);

private:
    void Measure(int width);
    // Paints what crosses strip `index` of the picture.
    void PaintStrip(int index);
    void PaintPicture(const QString& fileName, QImage* decoded, int y, int height, int top, int bottom);
    void PaintSection(int index, int top, int bottom);
    QColor CellColor(int row, int column) const;

    TMarqueeLook m_look;
    TAFont m_nameRenderer;
    TAFont m_titleRenderer;
    QList<TMarqueeItem> m_sections;
    QList<int> m_sectionTops;
    TMarqueePicture m_picture;
    int m_width = 0;
    int m_contentHeight = 0;
    int m_topHeight = 0;
    int m_bottomHeight = 0;
    int m_windowHeight = 0;
    int m_sectionsBottom = 0;
    QImage m_topImage;
    QImage m_bottomImage;
};
