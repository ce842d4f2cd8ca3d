// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintKit.h"
#include "Pictures.h"
#include "TPictureSink.h"

#include <cmath>

using namespace PaintKit;

namespace {

// The player window is shaped by its skin: pure fuchsia pixels are
// see-through, so edges must never blend into that colour.
const QColor kKey(255, 0, 255);
// Fixed size of the player skin picture in pixels; every position painted in playerSkin is an
// absolute coordinate inside this 505 x 305 area.
constexpr int kSkinWidth = 505;
constexpr int kSkinHeight = 305;

// Palette shared by the skin and the button sheets: gold for rims and knobs, reds for button
// bodies, kPanel for the display's lower gradient stop and kLabel for text and glyphs painted on
// the skin.
const QColor kGold(0xF2, 0xC9, 0x5C);
const QColor kGoldLight(0xFF, 0xEC, 0xAE);
const QColor kGoldDark(0xA8, 0x74, 0x18);
const QColor kRed(0xC4, 0x12, 0x22);
const QColor kBrightRed(0xE8, 0x34, 0x3C);
const QColor kDarkRed(0x5A, 0x00, 0x0A);
const QColor kPanel(0x12, 0x0B, 0x0C);
const QColor kLabel(0xE6, 0xC8, 0x86);

// Round caps and joins give glyph strokes rounded ends, so short strokes such as the close cross
// and the volume signs look soft rather than square.
QPen roundPen(const QColor& c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a dark recessed slot with a faint light outline; the radius is half the shorter side so
// the ends are fully round, e.g. an 82 x 22 rect gets radius 11. The pen and brush are left set on
// the painter, so callers that draw afterwards set their own.
void groove(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(QColor(0, 0, 0, 220));
    const qreal rad = qMin(r.width(), r.height()) / 2;
    p.drawRoundedRect(r, rad, rad);
}

// A filled folder silhouette: a tab over the left 38% of the width at 15% height that slopes down
// to 32% at the middle, then the body down to the bottom edge. save/restore keeps the caller's pen
// and brush.
void folderGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath path;
    path.moveTo(r.left(), r.top() + h * 0.15);
    path.lineTo(r.left() + w * 0.38, r.top() + h * 0.15);
    path.lineTo(r.left() + w * 0.5, r.top() + h * 0.32);
    path.lineTo(r.right(), r.top() + h * 0.32);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.restore();
}

// Two arcs with an arrowhead at the end of each, giving a repeat symbol. The ring is shrunk by the
// stroke width on the left and right, and by the width plus 8% of the height on the top and
// bottom, so the stroke stays inside r.
void loopGlyph(QPainter& p, const QRectF& r, const QColor& ink, qreal width)
{
    p.save();
    p.setPen(roundPen(ink, width));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(width, width + r.height() * 0.08, -width, -width - r.height() * 0.08);
    // drawArc takes angles in sixteenths of a degree, counter-clockwise from three o'clock; the
    // arcs cover 30°–180° and 210°–360°, which leaves gaps at 0°–30° and 180°–210° for the
    // arrowheads.
    p.drawArc(ring, 30 * 16, 150 * 16);
    p.drawArc(ring, 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Arrowhead half-width scales with the stroke: width 1.6 gives a = 2.88.
    const qreal a = width * 1.8;
    // The first head sits near the upper right of the ring and points down. The second sits near
    // the lower left and points up, so both heads follow the same direction of travel.
    const QPointF tip1(ring.right() - ring.width() * 0.08, ring.top() + ring.height() * 0.22);
    p.drawPolygon(QPolygonF({tip1 + QPointF(-a, -a * 0.2), tip1 + QPointF(a, -a * 0.2), tip1 + QPointF(0, a)}));
    const QPointF tip2(ring.left() + ring.width() * 0.08, ring.bottom() - ring.height() * 0.22);
    p.drawPolygon(QPolygonF({tip2 + QPointF(-a, a * 0.2), tip2 + QPointF(a, a * 0.2), tip2 + QPointF(0, -a)}));
    p.restore();
}

// Replaces every pixel that is less than half covered by the key colour and
// makes the rest opaque, so the window's shape has clean edges.
QImage keyed(const QImage& art)
{
    // Every pixel of out is written in the loop, so it needs no initial fill. Converting the
    // source to non-premultiplied ARGB32 makes qRed/qGreen/qBlue return the real colour, not
    // values scaled by alpha.
    QImage out(art.size(), QImage::Format_ARGB32);
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // The threshold is at half coverage: alpha 127 becomes key colour (see-through) and
            // alpha 128 is kept.
            if (a < 128) {
                o[x] = kKey.rgb();
            } else {
                // Blend the remaining edge pixels over the rim colour.
                const qreal t = a / 255.0;
                const QColor rim(0x2A, 0x10, 0x0E);
                int r = qRound(qRed(in[x]) * t + rim.red() * (1 - t));
                int g = qRound(qGreen(in[x]) * t + rim.green() * (1 - t));
                int b = qRound(qBlue(in[x]) * t + rim.blue() * (1 - t));
                // If blending happens to produce the key colour exactly, green is nudged to 1 so
                // that an opaque pixel is not punched out of the window shape.
                if (r == 255 && g == 0 && b == 255) {
                    g = 1;
                }
                // qRgb sets alpha to 255, so the returned picture is fully opaque and only the key
                // colour marks the shape.
                o[x] = qRgb(r, g, b);
            }
        }
    }
    return out;
}

// Painted on a transparent canvas in layers: body gradient, a clipped red glow, the gold rim, then
// the display, equaliser and transport areas. keyed then turns the result into the opaque,
// key-coloured shape.
QImage playerSkin()
{
    QImage art = newImage(kSkinWidth, kSkinHeight);
    QPainter p(&art);
    prepare(p);
    // The body is inset by one pixel on each side; the rim stroke is centred on this outline, so
    // half of its width lies outside it.
    const QRectF body(1, 1, kSkinWidth - 2, kSkinHeight - 2);
    QPainterPath outline;
    outline.addRoundedRect(body, 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(body, {QColor(0x4A, 0x18, 0x1A), QColor(0x24, 0x0C, 0x0E), QColor(0x16, 0x08, 0x09)}));
    p.drawPath(outline);
    p.save();
    // The clip keeps the glow, which is centred on the top edge, inside the rounded body. restore
    // drops the clip before the rim is stroked.
    p.setClipPath(outline);
    glow(p, QPointF(kSkinWidth / 2.0, 0), 300, QColor(0xC4, 0x12, 0x22, 90));
    p.restore();
    metalStroke(p, outline, body, kGoldLight, kGold, kGoldDark, 2.5);

    // Display panel: play time, length, file info, state, spectrum, disc.
    const QRectF display(16, 14, 450, 86);
    p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    p.setBrush(vertical(display, {QColor(0x05, 0x05, 0x08), kPanel}));
    p.drawRoundedRect(display, 8, 8);
    // A 10 px inner shadow along the top of the display. The gradient is built over a 1 px wide
    // rect at the display's top; only its vertical extent matters, from black at alpha 150 to
    // transparent.
    p.fillRect(QRectF(display.left() + 1, display.top() + 1, display.width() - 2, 10),
               vertical(QRectF(0, display.top(), 1, 10), {QColor(0, 0, 0, 150), QColor(0, 0, 0, 0)}));
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    // Faint vertical divider inside the display.
    p.drawLine(QPointF(172, 22), QPointF(172, 92));
    groove(p, QRectF(27, 61, 82, 22));
    // Faces of the open-file and loop buttons that the skin carries; the
    // volume buttons sit over their inner halves.
    folderGlyph(p, QRectF(413, 66, 12, 11), kLabel);
    // These glyphs are the normal-state faces. openLoopSheet only supplies hover and down faces
    // for the same buttons.
    loopGlyph(p, QRectF(462, 65, 13, 15), kLabel, 1.6);

    // Title, faint, in the free corner of the display.
    p.setFont(uiFont(13, true));
    // kLabel at alpha 110, which makes the title faint.
    p.setPen(QColor(kLabel.red(), kLabel.green(), kLabel.blue(), 110));
    p.drawText(QRectF(182, 68, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("音响控制器"));

    // Equaliser: reverb bar, ten band bars, balance.
    const QRectF eq(16, 106, 472, 108);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawRoundedRect(eq, 8, 8);
    p.setFont(uiFont(10, false));
    p.setPen(kLabel);
    p.drawText(QRectF(28, 114, 200, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("混响"));
    p.drawText(QRectF(125, 114, 240, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("均衡器"));
    p.drawText(QRectF(372, 158, 66, 16), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("声道平衡"));
    // Draws one vertical slider slot, 4 x 50 px from y 141 to 191, with short ticks on both sides
    // at its midpoint, y 166.
    const auto vbar = [&p](int left) {
        groove(p, QRectF(left + 5.5, 141, 4, 50));
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawLine(QPointF(left + 1, 166), QPointF(left + 3, 166));
        p.drawLine(QPointF(left + 12, 166), QPointF(left + 14, 166));
    };
    // The reverb bar; its "深度" label is drawn below it further down.
    vbar(66);
    const char16_t* bands[] = {u"80", u"170", u"320", u"600", u"1K", u"3K", u"6K", u"12K", u"14K", u"16K"};
    p.setFont(uiFont(9, false));
    for (int i = 0; i < 10; ++i) {
        // Band spacing is 22.8 px, rounded per bar: i = 0 → 125, i = 1 → 148, i = 2 → 171, up to i
        // = 9 → 330.
        const int left = 125 + qRound(i * 22.8);
        vbar(left);
        p.setPen(kLabel);
        // The 27 px label box starts 6 px left of the bar, so its centre (left + 7.5) matches the
        // slot's centre (left + 5.5 + 2).
        p.drawText(QRectF(left - 6, 194, 27, 13), Qt::AlignCenter, QString::fromUtf16(bands[i]));
    }
    p.setPen(kLabel);
    p.drawText(QRectF(60, 194, 27, 13), Qt::AlignCenter, QStringLiteral("深度"));
    // Balance slot from x 373 to 437; the L and R labels sit just outside its ends and "0" sits
    // below it.
    groove(p, QRectF(373, 185, 64, 4));
    p.drawText(QRectF(360, 180, 12, 14), Qt::AlignCenter, QStringLiteral("L"));
    p.drawText(QRectF(438, 180, 12, 14), Qt::AlignCenter, QStringLiteral("R"));
    p.drawText(QRectF(372, 194, 66, 13), Qt::AlignCenter, QStringLiteral("0"));

    // Faces for the text buttons "复位" and "预设" (they draw only text).
    for (const QRectF& b : {QRectF(56, 220, 30, 16), QRectF(98, 220, 30, 16)}) {
        // The half-pixel inset puts the 1 px rim on pixel centres, so it stays crisp inside the
        // button area.
        glossyBody(p, b.adjusted(0.5, 0.5, -0.5, -0.5), 4, kBrightRed, kRed, kDarkRed, kGoldDark, 1, 0.3);
    }

    // Transport: a recess for play/pause, the stop button and the position bar.
    glow(p, QPointF(92.5, 272.5), 34, QColor(0xFF, 0xC0, 0x60, 60));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawEllipse(QPointF(92.5, 272.5), 28, 28);
    // The position bar's slot.
    groove(p, QRectF(132, 244.5, 320, 5));
    p.setFont(uiFont(10, false));
    p.setPen(kLabel);
    p.drawText(QRectF(130, 262, 324, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("播放进度"));
    // The painter is ended before keyed reads the pixels, so all drawing has reached the image.
    p.end();
    return keyed(art);
}

// A 50 x 50 disc with a conical gradient. Its stops sit at 0, 0.25, 0.5, 0.75 and 1, and the first
// and last colours match, so there is no seam at 0°.
QImage disc()
{
    QImage img = newImage(50, 50);
    QPainter p(&img);
    prepare(p);
    const QPointF c(25, 25);
    QConicalGradient g(c, 0);
    const QColor stops[] = {QColor(0xD8, 0xD8, 0xE0), QColor(0xFF, 0xE0, 0xF0), QColor(0xB0, 0xE8, 0xFF),
                            QColor(0xF0, 0xF0, 0xC0), QColor(0xD8, 0xD8, 0xE0)};
    for (int i = 0; i < 5; ++i) {
        g.setColorAt(i / 4.0, stops[i]);
    }
    p.setPen(QPen(QColor(90, 90, 100), 1));
    p.setBrush(g);
    p.drawEllipse(c, 24, 24);
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.8));
    p.setBrush(Qt::NoBrush);
    // Draws five faint grooves, at radii 12, 14.5, 17, 19.5 and 22; the next step, 24.5, fails r <
    // 23.
    for (qreal r = 12; r < 23; r += 2.5) {
        p.drawEllipse(c, r, r);
    }
    // The label, with a gold mark so that the turning is visible.
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(c, 10, 10);
    p.setBrush(kGold);
    // The rect 15..35 is the 10 px label circle; the wedge runs from 60° to 120°, i.e. the top of
    // the label.
    p.drawPie(QRectF(15, 15, 20, 20), 60 * 16, 60 * 16);
    p.setBrush(QColor(0x20, 0x20, 0x24));
    p.drawEllipse(c, 2.8, 2.8);
    return img;
}

// A gold ball whose radial highlight is offset to 38%/32% of the size, which lights it from the
// upper left. Saved at 11 px and 14 px.
QImage knob(int size)
{
    QImage img = newImage(size, size);
    QPainter p(&img);
    prepare(p);
    // Inset by half a pixel so the 1 px outline lies on pixel centres inside the image.
    const QRectF r(0.5, 0.5, size - 1, size - 1);
    QRadialGradient g(QPointF(size * 0.38, size * 0.32), size * 0.7);
    g.setColorAt(0, kGoldLight);
    g.setColorAt(0.5, kGold);
    g.setColorAt(1, kGoldDark);
    p.setPen(QPen(QColor(0x50, 0x30, 0x08), 1));
    p.setBrush(g);
    p.drawEllipse(r);
    return img;
}

QImage playPause()
{
    // Columns: play face at x 0, pause face at x 50; rows: normal at y 0,
    // hover at y 50, down at y 100; each cell 49 x 49.
    QImage img = newImage(100, 150);
    QPainter p(&img);
    prepare(p);
    for (int col = 0; col < 2; ++col) {
        for (int row = 0; row < 3; ++row) {
            const QRectF cell(col * 50, row * 50, 49, row == 1 ? 48 : 49);
            const QRectF r = cell.adjusted(2.5, 2.5, -2.5, -2.5);
            const bool hover = row == 1;
            const bool down = row == 2;
            // The clip keeps each cell's glow (radius 24) and body out of the neighbouring cells.
            // It is replaced on each iteration.
            p.setClipRect(cell);
            if (hover) {
                glow(p, r.center(), 24, QColor(0xFF, 0xD0, 0x70, 120));
            }
            // A radius of half the height makes the face round. The down row uses a dark base and
            // only 0.12 gloss, and the hover row a lighter red and a light gold rim.
            glossyBody(p, r, r.height() / 2, hover ? kBrightRed.lighter(115) : kBrightRed, down ? kDarkRed : kRed,
                       kDarkRed, hover ? kGoldLight : kGold, 2.2, down ? 0.12 : 0.4);
            p.save();
            // The pressed row shifts the glyph 0.8 px right and down.
            p.translate(r.center() + (down ? QPointF(0.8, 0.8) : QPointF()));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            if (col == 0) {
                p.drawPolygon(QPolygonF({QPointF(-6, -10), QPointF(11, 0), QPointF(-6, 10)}));
            } else {
                // Two 5.5 px pause bars, from −8 to −2.5 and from 2.5 to 8, leaving a 5 px gap
                // centred on the face.
                p.drawRoundedRect(QRectF(-8, -10, 5.5, 20), 1.5, 1.5);
                p.drawRoundedRect(QRectF(2.5, -10, 5.5, 20), 1.5, 1.5);
            }
            p.restore();
        }
    }
    return img;
}

// A small round button face with a glyph painter, for the cell sheets.
template <typename Glyph> void smallFace(QPainter& p, const QRectF& r, int look, Glyph glyph)
{
    // look: 0 normal, 1 hover, 2 down
    const QColor light = look == 1 ? kGoldLight : QColor(0x6A, 0x2A, 0x2C);
    // Hover turns the face gold with dark red ink and a dark gold rim. Normal and down share the
    // dark red light and dark stops and differ only in base colour and gloss.
    const QColor base = look == 1 ? kGold : (look == 2 ? QColor(0x24, 0x08, 0x0A) : QColor(0x3E, 0x12, 0x14));
    const QColor dark = look == 1 ? kGoldDark : QColor(0x1A, 0x05, 0x06);
    // The radius is half the shorter side, so faces are pills; a 57 x 22 volume face gets radius
    // 11.
    glossyBody(p, r, qMin(r.width(), r.height()) / 2, light, base, dark, look == 1 ? kGoldDark : kGold, 1,
               look == 2 ? 0.1 : 0.3);
    // The glyph is painted after the body so it sits on top; the ink is dark red on the gold hover
    // face and white otherwise.
    glyph(p, r, look == 1 ? kDarkRed : QColor(Qt::white));
}

QImage stopSheet()
{
    // Stop cells: (61, 0, 76, 14), (61, 29, 76, 43), (61, 58, 76, 72).
    QImage img = newImage(77, 73);
    QPainter p(&img);
    prepare(p);
    // Top of the normal, hover and down cells; only the column from x 61 holds faces, and the rest
    // of the sheet stays transparent.
    const int tops[] = {0, 29, 58};
    for (int look = 0; look < 3; ++look) {
        smallFace(p, QRectF(61.5, tops[look] + 0.5, 14, 13), look, [](QPainter& q, const QRectF& r, const QColor& ink) {
            // A 5.6 px square centred on the face.
            q.fillRect(QRectF(r.center().x() - 2.8, r.center().y() - 2.8, 5.6, 5.6), ink);
        });
    }
    return img;
}

QImage closeSheet()
{
    // Cells (0, 0, 14, 14), (0, 20, 14, 34), (0, 40, 14, 54), shown at 28 x 28.
    QImage img = newImage(15, 55);
    QPainter p(&img);
    prepare(p);
    for (int look = 0; look < 3; ++look) {
        // Cells are 20 px apart vertically; each face is 13 x 13 and offset half a pixel.
        smallFace(p, QRectF(0.5, look * 20 + 0.5, 13, 13), look, [](QPainter& q, const QRectF& r, const QColor& ink) {
            q.setPen(roundPen(ink, 1.6));
            const QPointF c = r.center();
            q.drawLine(c + QPointF(-2.6, -2.6), c + QPointF(2.6, 2.6));
            q.drawLine(c + QPointF(2.6, -2.6), c + QPointF(-2.6, 2.6));
        });
    }
    return img;
}

QImage volumeSheet()
{
    // Faces big enough to read and hit on a projector laptop:
    // up: (0, 0, 58, 23), (0, 24, 58, 47), (0, 48, 58, 71);
    // down: (60, 0, 118, 23), (60, 24, 118, 47), (60, 48, 118, 71).
    QImage img = newImage(118, 71);
    QPainter p(&img);
    prepare(p);
    for (int up = 0; up < 2; ++up) {
        // up = 1 fills the left column with a plus sign; up = 0 fills the column at x 60 with a
        // minus. The lambda captures up by value.
        const qreal left = up ? 0 : 60;
        for (int look = 0; look < 3; ++look) {
            const QRectF r(left + 0.5, look * 24 + 0.5, 57, 22);
            smallFace(p, r, look, [up](QPainter& q, const QRectF& cell, const QColor& ink) {
                q.setFont(uiFont(12, true));
                q.setPen(ink);
                // The text is right-aligned in the cell minus 18 px on the right, which leaves
                // room for the sign centred 10.5 px from the right edge.
                q.drawText(cell.adjusted(4, 0, -18, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("音量"));
                q.setPen(roundPen(ink, 2.0));
                const QPointF c(cell.right() - 10.5, cell.center().y());
                // The horizontal stroke is drawn for both signs; the vertical one only for up.
                q.drawLine(c + QPointF(-4.5, 0), c + QPointF(4.5, 0));
                if (up) {
                    q.drawLine(c + QPointF(0, -4.5), c + QPointF(0, 4.5));
                }
            });
        }
    }
    return img;
}

QImage openLoopSheet()
{
    // Open file: hover (0, 0, 25, 23), down (0, 27, 25, 50);
    // loop: hover (26, 0, 57, 23), down (26, 27, 57, 50).
    QImage img = newImage(58, 51);
    QPainter p(&img);
    prepare(p);
    for (int down = 0; down < 2; ++down) {
        const qreal top = down ? 27 : 0;
        // Only hover (1) and down (2) faces are made here; the normal faces are painted onto the
        // player skin.
        const int look = down ? 2 : 1;
        smallFace(p, QRectF(0.5, top + 0.5, 24, 22), look, [](QPainter& q, const QRectF& r, const QColor& ink) {
            folderGlyph(q, QRectF(r.left() + 6, r.top() + 6, 12, 11), ink);
        });
        smallFace(p, QRectF(26.5, top + 0.5, 30, 22), look, [](QPainter& q, const QRectF& r, const QColor& ink) {
            loopGlyph(q, QRectF(r.center().x() - 8, r.top() + 4, 16, 14), ink, 1.8);
        });
    }
    return img;
}

QImage loopMark()
{
    QImage img = newImage(17, 15);
    QPainter p(&img);
    prepare(p);
    // The loop glyph alone in gold on a transparent 17 x 15 picture.
    loopGlyph(p, QRectF(1, 0, 15, 15), kGold, 1.6);
    return img;
}

} // namespace

// Paints each player picture and hands it to the sink under its file name below Media/Systems/.
void writePlayerPictures(TPictureSink& sink)
{
    const QString dir = QStringLiteral("Media/Systems/");
    sink.save(dir + QStringLiteral("Player_Skin.png"), playerSkin());
    sink.save(dir + QStringLiteral("Player_Loop.png"), loopMark());
    sink.save(dir + QStringLiteral("Player_CD.png"), disc());
    // The same knob drawing at two sizes, 11 px and 14 px.
    sink.save(dir + QStringLiteral("Player_Thumb.png"), knob(11));
    sink.save(dir + QStringLiteral("Player_Thumb2.png"), knob(14));
    sink.save(dir + QStringLiteral("Player_PlayPause.png"), playPause());
    sink.save(dir + QStringLiteral("Player_Button2.png"), stopSheet());
    sink.save(dir + QStringLiteral("Player_Close.png"), closeSheet());
    sink.save(dir + QStringLiteral("Player_volume.png"), volumeSheet());
    sink.save(dir + QStringLiteral("Player_Button.png"), openLoopSheet());
}
