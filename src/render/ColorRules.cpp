// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorRules.h"

#include <algorithm>

QRgb ToARGB(quint8 alphaPercent, TColor color)
{
    const quint32 a = quint32(std::min<int>(alphaPercent, 100)) * 255 / 100;
    const quint32 c = quint32(color);
    const quint32 r = c & 0xFF;
    const quint32 g = (c >> 8) & 0xFF;
    const quint32 b = (c >> 16) & 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

QColor ToQColor(quint8 alphaPercent, TColor color)
{
    return QColor::fromRgba(ToARGB(alphaPercent, color));
}

static QRgb shiftPixel(QRgb pixel, int shift)
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    if (mx == mn) {
        return pixel;
    }
    const int sum = mx + mn;
    const int l = sum / 2;
    const int delta = mx - mn;
    const int s = l < 128 ? delta * 255 / sum : delta * 255 / (510 - sum);

    int h;
    if (r == mx) {
        h = (g - b) * 60 / delta;
    } else if (g == mx) {
        h = (b - r) * 60 / delta + 120;
    } else {
        h = (r - g) * 60 / delta + 240;
    }
    h += shift * 360 / 255;
    while (h < 0) {
        h += 360;
    }
    while (h > 359) {
        h -= 360;
    }

    const int sector = h / 60;
    int f = h % 60;
    if (sector % 2 == 1) {
        f = 60 - f;
    }
    int m = (f * 255 + 30) / 60;
    m = m - (m - 128) * (255 - s) / 255;
    const int d = l - 128;
    if (d > 0) {
        m = m + ((255 - m) * d + 64) / 128;
    } else if (d < 0) {
        m = m + (m * d) / 128;
    }
    m = std::clamp(m, 0, 255);

    int nr = mx, ng = mn, nb = m;
    switch (sector) {
    case 0:
        nr = mx;
        ng = m;
        nb = mn;
        break;
    case 1:
        nr = m;
        ng = mx;
        nb = mn;
        break;
    case 2:
        nr = mn;
        ng = mx;
        nb = m;
        break;
    case 3:
        nr = mn;
        ng = m;
        nb = mx;
        break;
    case 4:
        nr = m;
        ng = mn;
        nb = mx;
        break;
    default:
        nr = mx;
        ng = mn;
        nb = m;
        break;
    }
    return qRgba(nr, ng, nb, qAlpha(pixel));
}

void ShiftHue(QImage& picture, quint8 shift)
{
    if (picture.isNull() || shift == 0) {
        return;
    }
    const QImage::Format original = picture.format();
    // Straight (not premultiplied) ARGB, as the channel arithmetic expects.
    if (original != QImage::Format_ARGB32 && original != QImage::Format_RGB32) {
        picture.convertTo(QImage::Format_ARGB32);
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = shiftPixel(line[x], shift);
        }
    }
    if (picture.format() != original) {
        picture.convertTo(original);
    }
}

QColor WinnerCellColor(quint8 style, int row, int column, const QColor& first, const QColor& second)
{
    int parity = 0;
    switch (style) {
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
    return parity % 2 == 0 ? first : second;
}
