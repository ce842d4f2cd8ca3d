// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TMarqueePicture.h"

#include <QByteArray>
#include <QPainter>

#include <algorithm>

void TMarqueePicture::reset(int width, int height)
{
    // Negative sizes are clamped to 0, which leaves a picture with no strips.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_packed = false;
    m_recent.clear();
    m_strips.clear();
    // Rounds up, so the last strip may be shorter: a height of 2500 gives (2500 + 1023) / 1024 = 3
    // strips, the last one 452 rows high.
    m_strips.resize((m_height + kStripHeight - 1) / kStripHeight);
    m_packedStrips.clear();
    // One packed slot per strip; an empty slot means the strip has no packed copy.
    m_packedStrips.resize(m_strips.size());
    // The list is painted from top to bottom: when the whole picture would
    // not fit the budget, each strip is packed as soon as painting has moved
    // past it, so the plain pixels never pile up.
    m_packWhilePainting = qint64(m_width) * m_height * 4 > kDefaultBudget;
    m_packedBelow = 0;
    m_stripPainter = nullptr;
    m_painted.clear();
    m_paintingStrip = -1;
    m_stripsPainted = 0;
}

void TMarqueePicture::setStripPainter(TStripPainter painter)
{
    m_stripPainter = std::move(painter);
    // Every strip starts unpainted, so each one is painted on its first read.
    m_painted.fill(false, m_strips.size());
    // A picture painted on demand holds only a few strips, so it is never packed.
    m_packWhilePainting = false;
}

void TMarqueePicture::clear()
{
    reset(0, 0);
}

// Strips that were never allocated add nothing here.
qint64 TMarqueePicture::byteCount() const
{
    qint64 bytes = 0;
    for (const QImage& s : m_strips) {
        bytes += s.sizeInBytes();
    }
    for (const QByteArray& p : m_packedStrips) {
        bytes += p.size();
    }
    return bytes;
}

void TMarqueePicture::packStrip(int index)
{
    QImage& s = m_strips[index];
    if (!s.isNull()) {
        // Level 1 compression keeps packing fast. Strips that were never allocated stay unpacked
        // and still read transparent.
        m_packedStrips[index] = qCompress(s.constBits(), int(s.sizeInBytes()), 1);
        s = QImage();
    }
}

void TMarqueePicture::Pack(qint64 budgetBytes)
{
    // Does nothing when painting on demand, when already packed, or when packing was not started
    // while painting and the plain pixels fit the budget.
    if (m_stripPainter || m_packed || (!m_packWhilePainting && byteCount() <= budgetBytes)) {
        return;
    }
    for (int i = 0; i < m_strips.size(); ++i) {
        packStrip(i);
    }
    // From here on, readStrip keeps only kUnpackedStrips strips unpacked.
    m_packed = true;
}

const QImage& TMarqueePicture::readStrip(int index) const
{
    if (m_stripPainter) {
        if (!m_painted.at(index)) {
            // Painted now, on the first frame that shows it. The picture is
            // only logically const here: reading fills it in.
            auto* self = const_cast<TMarqueePicture*>(this);
            // Setting this makes paintBand calls from the painter touch only this strip.
            self->m_paintingStrip = index;
            // Allocates a fresh transparent strip before painting, so the painter draws on an
            // empty image.
            self->strip(index);
            m_stripPainter(index);
            self->m_paintingStrip = -1;
            m_painted[index] = true;
            ++m_stripsPainted;
        }
        m_recent.removeOne(index);
        m_recent.prepend(index);
        // Keeps the kLazyStrips most recently read strips. The oldest is dropped and marked
        // unpainted, so it is painted again if it shows again.
        while (m_recent.size() > kLazyStrips) {
            const int dropped = m_recent.takeLast();
            m_strips[dropped] = QImage();
            m_painted[dropped] = false;
        }
        return m_strips[index];
    }
    QImage& s = m_strips[index];
    // Unpacks only when there is a packed copy. If the unpacked size does not match the strip's
    // size, the strip stays null and reads transparent.
    if (s.isNull() && !m_packedStrips.at(index).isEmpty()) {
        const QByteArray pixels = qUncompress(m_packedStrips.at(index));
        const int h = std::min(kStripHeight, m_height - index * kStripHeight);
        QImage image(m_width, h, QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull() && pixels.size() == image.sizeInBytes()) {
            std::copy(pixels.constBegin(), pixels.constEnd(), reinterpret_cast<char*>(image.bits()));
            s = image;
        }
    }
    // While packing during painting, m_packed is still false, so unpacked strips are not evicted
    // before Pack().
    if (m_packed) {
        m_recent.removeOne(index);
        m_recent.prepend(index);
        while (m_recent.size() > kUnpackedStrips) {
            m_strips[m_recent.takeLast()] = QImage(); // its packed copy stays
        }
    }
    return s;
}
QImage& TMarqueePicture::strip(int index)
{
    // Painting on a packed strip first unpacks it, then drops the packed copy, so the repainted
    // pixels are the only copy.
    if (!m_packedStrips.at(index).isEmpty()) {
        readStrip(index);
        m_packedStrips[index].clear();
    }
    QImage& s = m_strips[index];
    if (s.isNull()) {
        const int h = std::min(kStripHeight, m_height - index * kStripHeight);
        s = QImage(m_width, h, QImage::Format_ARGB32_Premultiplied);
        s.fill(Qt::transparent);
    }
    return s;
}

void TMarqueePicture::paintBand(int top, int bottom, const TPaintFunction& paint)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height);
    if (m_width <= 0 || top >= bottom) {
        return;
    }
    if (m_packWhilePainting && !m_packed) {
        // Painting moves from top to bottom, so every strip wholly above this band is finished and
        // can be packed now.
        for (; m_packedBelow < top / kStripHeight; ++m_packedBelow) {
            packStrip(m_packedBelow);
        }
    }
    int first = top / kStripHeight;
    int last = (bottom - 1) / kStripHeight;
    // Inside a strip painter the range shrinks to that one strip. A band that misses it gives
    // first > last, and nothing is painted.
    if (m_paintingStrip >= 0) {
        first = std::max(first, m_paintingStrip);
        last = std::min(last, m_paintingStrip);
    }
    for (int i = first; i <= last; ++i) {
        QImage& s = strip(i);
        if (s.isNull()) {
            continue; // allocation failed; the band stays transparent
        }
        QPainter painter(&s);
        // The translate and clip let paint work in list coordinates: for strip 2, list row 2048
        // lands on the strip's row 0.
        painter.translate(0, -i * kStripHeight);
        painter.setClipRect(QRect(0, i * kStripHeight, m_width, s.height()));
        paint(painter);
    }
}

void TMarqueePicture::drawPart(QPainter& target, int targetTop, int sourceTop, int height) const
{
    const int top = std::max(sourceTop, 0);
    const int bottom = std::min(sourceTop + height, m_height);
    if (m_width <= 0 || top >= bottom) {
        return;
    }
    // For sourceTop 1000 and height 100, strip 0 gives rows 1000 to 1023 at targetTop, and strip 1
    // gives its rows 0 to 75 at targetTop + 24.
    for (int i = top / kStripHeight; i <= (bottom - 1) / kStripHeight; ++i) {
        const QImage& s = readStrip(i);
        if (s.isNull()) {
            continue;
        }
        const int stripTop = i * kStripHeight;
        const int from = std::max(top, stripTop);
        const int to = std::min(bottom, stripTop + int(s.height()));
        target.drawImage(QPoint(0, targetTop + from - sourceTop), s, QRect(0, from - stripTop, m_width, to - from));
    }
}

QRgb TMarqueePicture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    const QImage& s = readStrip(y / kStripHeight);
    // y % kStripHeight is the row inside the strip; a strip that could not be read gives 0.
    return s.isNull() ? 0 : s.pixel(x, y % kStripHeight);
}
