// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/ui/SignInQr.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace SignInQr {

QImage Image(const QString& text, int size)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits at level M; the unique_ptr
    // frees it with QRcode_free on every return.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M),
                                                          &QRcode_free);
    if (!code || size <= 0) {
        return {};
    }
    // Adds a four-module quiet zone on each side: a 25-module code becomes 33, so at size 330 each
    // cell is 10 pixels.
    const int modules = code->width + 8;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double cell = double(size) / modules;
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each byte marks a dark module.
            if (code->data[y * code->width + x] & 1) {
                // Edges rounded outward so neighbouring modules leave no seams.
                const int left = int((x + 4) * cell);
                const int top = int((y + 4) * cell);
                // Adding 0.999 rounds the far edges up, so adjacent rectangles overlap rather than
                // leave gaps.
                const int right = int((x + 5) * cell + 0.999);
                const int bottom = int((y + 5) * cell + 0.999);
                p.drawRect(left, top, right - left, bottom - top);
            }
        }
    }
    return image;
}

} // namespace SignInQr
