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
// A list of thousands of winners would still need close to a gigabyte as
// plain pixels, so once painted, a picture over its budget keeps its strips
// zlib-packed (names on plain fills pack tenfold and more) and unpacks only
// the few that show.
//
// A list can also be painted on demand (setStripPainter): a strip is painted
// the first time a frame reads it, and only the few last read are kept, the
// others dropped and painted again should they show again. The window then
// shows at once at any winner count, and memory stays at a few strips.
class TMarqueePicture
{
public:
    static constexpr int kStripHeight = 1024;
    // Unpacked strips kept at once while packed: the one or two on screen and
    // the next one.
    static constexpr int kUnpackedStrips = 3;
    // Plain pixels above this are packed by Pack().
    static constexpr qint64 kDefaultBudget = qint64(192) * 1024 * 1024;

    using TPaintFunction = std::function<void(QPainter&)>;
    // Paints strip `index` through paintBand(); called on first read.
    using TStripPainter = std::function<void(int index)>;
    // Painted strips kept at once when painting on demand.
    static constexpr int kLazyStrips = 4;

    // Drops the old content; the new picture is fully transparent.
    void reset(int width, int height);
    void clear();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Bytes held by the allocated strips, packed or not.
    qint64 byteCount() const;
    bool packed() const { return m_packed; }

    // Runs paint once for every strip the band [top, bottom) touches, with
    // the painter set up in list coordinates and clipped to that strip. Inside
    // a strip painter only that strip is painted.
    void paintBand(int top, int bottom, const TPaintFunction& paint);

    // Paints on demand from now on (after reset()); the painter must stay
    // valid while the picture is read.
    void setStripPainter(TStripPainter painter);
    bool lazy() const { return bool(m_stripPainter); }
    // Strips painted so far, counting repaints (tests, benchmarks).
    int stripsPainted() const { return m_stripsPainted; }
    int stripCount() const { return int(m_strips.size()); }

    // Called once painting is done: packs every strip when the plain pixels
    // exceed the budget (or the picture was packed while being painted).
    // Painting after this is not supported.
    void Pack(qint64 budgetBytes = kDefaultBudget);

    // Copies rows [sourceTop, sourceTop + height) of the picture to target
    // (blended over what it holds), with its first row at targetTop.
    void drawPart(QPainter& target, int targetTop, int sourceTop, int height) const;

    // The pixel at list coordinates (premultiplied); 0 outside.
    QRgb pixel(int x, int y) const;

private:
    QImage& strip(int index);
    void packStrip(int index);
    // The strip for reading: unpacked on demand when the picture is packed.
    const QImage& readStrip(int index) const;

    int m_width = 0;
    int m_height = 0;
    bool m_packed = false;
    bool m_packWhilePainting = false;
    int m_packedBelow = 0; // strips above this one are packed while painting
    // Plain strips; while packed only the recently read ones are filled.
    mutable QList<QImage> m_strips;
    QList<QByteArray> m_packedStrips;
    mutable QList<int> m_recent; // most recently read first
    TStripPainter m_stripPainter;
    mutable QList<bool> m_painted; // painting on demand: strip holds its content
    int m_paintingStrip = -1; // the strip the painter is painting now
    mutable int m_stripsPainted = 0;
};
