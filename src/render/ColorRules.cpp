// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorRules.h"

#include <QLinearGradient>

#include <algorithm>

QRgb ToARGB(quint8 alphaPercent, TColor color)
{
    // The percentage is capped at 100, then scaled and rounded down: 50 gives 127, 100 gives 255.
    const quint32 a = quint32(std::min<int>(alphaPercent, 100)) * 255 / 100;
    const quint32 c = quint32(color);
    // TColor keeps red in the low byte and blue in the third, so the bytes are swapped into ARGB
    // order: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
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
    // Grey has no hue; returning here also keeps delta from being zero in the divisions below.
    if (mx == mn) {
        return pixel;
    }
    const int sum = mx + mn;
    const int l = sum / 2;
    const int delta = mx - mn;
    // Integer HSL saturation on 0..255; sum is never 0 or 510 here because mx > mn. Pure red
    // (255,0,0): sum 255, l 127, s 255.
    const int s = l < 128 ? delta * 255 / sum : delta * 255 / (510 - sum);

    int h;
    if (r == mx) {
        // Hue in degrees from the largest channel; it can start negative, e.g. (255,0,128) gives
        // (0-128)×60/255 = -30.
        h = (g - b) * 60 / delta;
    } else if (g == mx) {
        h = (b - r) * 60 / delta + 120;
    } else {
        h = (r - g) * 60 / delta + 240;
    }
    // shift maps 0..255 onto 0..360 degrees, rounded down: 128 adds 180.
    h += shift * 360 / 255;
    // Wraps the hue into 0..359.
    while (h < 0) {
        h += 360;
    }
    while (h > 359) {
        h -= 360;
    }

    // The sector picks which channel is largest and which smallest; f is the place within the 60
    // degrees, mirrored in odd sectors where the middle channel falls.
    const int sector = h / 60;
    int f = h % 60;
    if (sector % 2 == 1) {
        f = 60 - f;
    }
    // The middle channel at full saturation and mid lightness, scaled from 0..60 to 0..255 with
    // rounding.
    int m = (f * 255 + 30) / 60;
    // Lower saturation pulls it toward 128, then lightness moves it toward 255 or 0.
    m = m - (m - 128) * (255 - s) / 255;
    const int d = l - 128;
    if (d > 0) {
        m = m + ((255 - m) * d + 64) / 128;
    } else if (d < 0) {
        m = m + (m * d) / 128;
    }
    m = std::clamp(m, 0, 255);

    // The pixel's own max and min channels are kept; only the middle value and the channel order
    // change with the sector.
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
    // Sector 5 (300..359 degrees).
    default:
        nr = mx;
        ng = mn;
        nb = m;
        break;
    }
    // Alpha is carried over unchanged.
    return qRgba(nr, ng, nb, qAlpha(pixel));
}

void ShiftHue(QImage& picture, quint8 shift)
{
    // A null picture or zero shift returns with no format conversion.
    if (picture.isNull() || shift == 0) {
        return;
    }
    const QImage::Format original = picture.format();
    // Straight (not premultiplied) ARGB, as the channel arithmetic expects.
    if (original != QImage::Format_ARGB32 && original != QImage::Format_RGB32) {
        picture.convertTo(QImage::Format_ARGB32);
    }
    for (int y = 0; y < picture.height(); ++y) {
        // After the conversion each scan line is 32-bit QRgb; Format_RGB32 keeps alpha at 0xFF.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = shiftPixel(line[x], shift);
        }
    }
    if (picture.format() != original) {
        picture.convertTo(original);
    }
}

QBrush GradientBrush(TextTypes::TGradualStyle style, const QColor& first, const QColor& second, const QRectF& box)
{
    // A zero or negative box would give a degenerate gradient, so a solid brush of first is
    // returned.
    if (box.width() <= 0 || box.height() <= 0) {
        return QBrush(first);
    }
    QLinearGradient gradient;
    bool unitSquare = false;
    switch (style) {
    case gsVertical:
    case gsVerCenter:
        // A vertical line in box coordinates; its x does not matter.
        gradient = QLinearGradient(0, box.top(), 0, box.bottom());
        break;
    case gsLeftDiagonal:
        // Diagonals are laid out in a unit square and mapped onto the box by the brush transform
        // below.
        gradient = QLinearGradient(0, 0, 1, 1);
        unitSquare = true;
        break;
    case gsRightDiagonal:
        gradient = QLinearGradient(1, 0, 0, 1);
        unitSquare = true;
        break;
    case gsHorizontal:
    case gsHorCenter:
    case gsRadial:
        gradient = QLinearGradient(box.left(), 0, box.right(), 0);
        break;
    }
    gradient.setColorAt(0, first);
    // Centre styles put second at the middle and first at both ends.
    if (style == gsHorCenter || style == gsVerCenter) {
        gradient.setColorAt(0.5, second);
        gradient.setColorAt(1, first);
    } else {
        gradient.setColorAt(1, second);
    }
    QBrush brush(gradient);
    if (unitSquare) {
        // A unit square stretched over the box: the other two corners meet
        // in the middle colour.
        brush.setTransform(QTransform(box.width(), 0, 0, box.height(), box.left(), box.top()));
    }
    return brush;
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
        // Styles 5 and above return an invalid QColor, which callers read as no fill.
        return {};
    }
    // Example: style 2, row 1, column 2 gives parity 3, so second.
    return parity % 2 == 0 ? first : second;
}
