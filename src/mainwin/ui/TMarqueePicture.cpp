// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TMarqueePicture.h"

#include <QPainter>

#include <algorithm>

void TMarqueePicture::reset(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_strips.clear();
    m_strips.resize((m_height + kStripHeight - 1) / kStripHeight);
}

void TMarqueePicture::clear()
{
    reset(0, 0);
}

qint64 TMarqueePicture::byteCount() const
{
    qint64 bytes = 0;
    for (const QImage& s : m_strips) {
        bytes += s.sizeInBytes();
    }
    return bytes;
}

QImage& TMarqueePicture::strip(int index)
{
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
    for (int i = top / kStripHeight; i <= (bottom - 1) / kStripHeight; ++i) {
        QImage& s = strip(i);
        if (s.isNull()) {
            continue; // allocation failed; the band stays transparent
        }
        QPainter painter(&s);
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
    for (int i = top / kStripHeight; i <= (bottom - 1) / kStripHeight; ++i) {
        const QImage& s = m_strips.at(i);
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
    const QImage& s = m_strips.at(y / kStripHeight);
    return s.isNull() ? 0 : s.pixel(x, y % kStripHeight);
}
