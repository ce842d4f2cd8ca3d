// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <functional>

class QPainter;
class QPoint;

// The tall picture of the winner list, kept as a column of strips. A long
// list is tens of thousands of pixels high: one image that tall would be one
// huge allocation and beyond the raster engine's coordinate range, while
// strips stay small and a frame only touches the one or two that show.
// A strip nothing was painted on is never allocated and reads transparent.
class TMarqueePicture
{
public:
    static constexpr int kStripHeight = 1024;

    using TPaintFunction = std::function<void(QPainter&)>;

    // Drops the old content; the new picture is fully transparent.
    void reset(int width, int height);
    void clear();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Bytes held by the allocated strips.
    qint64 byteCount() const;

    // Runs paint once for every strip the band [top, bottom) touches, with
    // the painter set up in list coordinates and clipped to that strip.
    void paintBand(int top, int bottom, const TPaintFunction& paint);

    // Copies rows [sourceTop, sourceTop + height) of the picture to target
    // (blended over what it holds), with its first row at targetTop.
    void drawPart(QPainter& target, int targetTop, int sourceTop, int height) const;

    // The pixel at list coordinates (premultiplied); 0 outside.
    QRgb pixel(int x, int y) const;

private:
    QImage& strip(int index);

    int m_width = 0;
    int m_height = 0;
    QList<QImage> m_strips;
};
