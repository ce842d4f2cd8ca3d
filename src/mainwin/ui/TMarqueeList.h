// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/ui/TMarqueeItem.h"
#include "mainwin/ui/TMarqueeLook.h"
#include "mainwin/ui/TMarqueePicture.h"
#include "render/TAFont.h"

#include <QList>
#include <QRectF>
#include <QSize>

class QImage;

// The content of the winner window: the sections measured for the window's
// width and painted once into one tall list picture. The picture starts and
// ends with a window height of transparent space, so the list scrolls in from
// below and out at the top.
class TMarqueeList
{
public:
    // Horizontal room a cell needs besides its widest name.
    static constexpr int kColumnGap = 20;
    // Smallest width and height counted for a picture file.
    static constexpr int kMinPictureSide = 10;

    const TMarqueeLook& look() const { return m_look; }
    void setLook(const TMarqueeLook& look);

    // Measures the sections for width, then paints them below windowHeight
    // rows of empty space. Photos are decoded once, at the size they are
    // shown. The names are released afterwards.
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
    void Paint(int windowHeight);
    void PaintPicture(const QString& fileName, int height, int* y);
    void PaintSection(int index, int* y);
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
};
