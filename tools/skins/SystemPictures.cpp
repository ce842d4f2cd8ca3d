// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintKit.h"
#include "Pictures.h"
#include "TPictureSink.h"

#include <functional>

using namespace PaintKit;

namespace {

// Glyphs are drawn around (0, 0) in a box of about 2 x 2 units; the caller
// scales and fills. ink is the glyph colour.
using TGlyph = std::function<void(QPainter&, const QColor& ink)>;

// A fixed gold-and-red palette shared by the hover look, the badges and the help pictures,
// independent of any skin.
const QColor kGold(0xF2, 0xC9, 0x5C);
const QColor kGoldLight(0xFF, 0xEC, 0xAE);
const QColor kGoldDark(0xA8, 0x74, 0x18);
const QColor kRed(0xC4, 0x12, 0x22);
const QColor kDarkRed(0x6E, 0x00, 0x0C);
const QColor kInk(0x3A, 0x0A, 0x08);

// The width is in glyph units, so the caller's scale sets the pixel width: 0.26 at the draw
// buttons' scale of 28 * 0.3 = 8.4 is about 2.2 pixels.
QPen glyphPen(const QColor& ink, qreal width)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A bar at the left edge, followed by two triangles pointing left.
void glyphPrev(QPainter& p, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(-0.95, -0.8, 0.3, 1.6), 0.1, 0.1);
    p.drawPolygon(QPolygonF({QPointF(-0.55, 0), QPointF(0.15, -0.8), QPointF(0.15, 0.8)}));
    p.drawPolygon(QPolygonF({QPointF(0.1, 0), QPointF(0.85, -0.8), QPointF(0.85, 0.8)}));
}

// Mirrors the previous glyph around x = 0. save/restore keeps the flip from reaching the caller's
// later drawing.
void glyphNext(QPainter& p, const QColor& ink)
{
    p.save();
    p.scale(-1, 1);
    glyphPrev(p, ink);
    p.restore();
}

// Three rows, each a dot and a bar, at y -0.62, 0 and 0.62.
void glyphChoice(QPainter& p, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int i = -1; i <= 1; ++i) {
        p.drawEllipse(QPointF(-0.72, i * 0.62), 0.17, 0.17);
        p.drawRoundedRect(QRectF(-0.38, i * 0.62 - 0.13, 1.25, 0.26), 0.12, 0.12);
    }
}

// A curved stroke ending in a filled arrowhead at its upper-left start.
void glyphUndo(QPainter& p, const QColor& ink)
{
    p.setPen(glyphPen(ink, 0.26));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(-0.55, -0.35);
    arc.cubicTo(0.1, -0.95, 0.95, -0.45, 0.8, 0.2);
    arc.cubicTo(0.7, 0.65, 0.3, 0.85, -0.15, 0.8);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({QPointF(-0.95, -0.75), QPointF(-0.15, -0.55), QPointF(-0.75, 0.05)}));
}

void glyphPrint(QPainter& p, const QColor& ink)
{
    p.setPen(glyphPen(ink, 0.16));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-0.5, -0.95, 1.0, 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath body;
    body.addRoundedRect(QRectF(-0.95, -0.45, 1.9, 0.95), 0.18, 0.18);
    QPainterPath slot;
    slot.addRect(QRectF(-0.55, 0.12, 1.1, 0.5));
    // Subtracting the slot from the body leaves an opening, so the sheet drawn next shows through
    // it.
    p.drawPath(body.subtracted(slot));
    p.setPen(glyphPen(ink, 0.13));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-0.5, 0.2, 1.0, 0.72));
    p.drawLine(QPointF(-0.3, 0.45), QPointF(0.3, 0.45));
    p.drawLine(QPointF(-0.3, 0.68), QPointF(0.3, 0.68));
}

void glyphMixer(QPainter& p, const QColor& ink)
{
    // Knob heights for the three sliders at x -0.6, 0 and 0.6.
    const qreal knobs[] = {0.3, -0.35, 0.1};
    for (int i = 0; i < 3; ++i) {
        const qreal x = -0.6 + 0.6 * i;
        p.setPen(glyphPen(ink, 0.14));
        p.drawLine(QPointF(x, -0.85), QPointF(x, 0.85));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(x - 0.2, knobs[i] - 0.13, 0.4, 0.26), 0.08, 0.08);
    }
}

// Only the speaker cone. glyphSound and the muted icon both start from it.
void glyphSpeaker(QPainter& p, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({QPointF(-0.95, -0.3), QPointF(-0.55, -0.3), QPointF(-0.05, -0.8), QPointF(-0.05, 0.8),
                             QPointF(-0.55, 0.3), QPointF(-0.95, 0.3)}));
}

void glyphSound(QPainter& p, const QColor& ink)
{
    glyphSpeaker(p, ink);
    p.setPen(glyphPen(ink, 0.13));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree. The first two arcs span -50 to +50 degrees around
    // the right-pointing axis, and the outer one spans ±45, at radii 0.45, 0.75 and 1.05.
    p.drawArc(QRectF(-0.45, -0.45, 0.9, 0.9), -50 * 16, 100 * 16);
    p.drawArc(QRectF(-0.75, -0.75, 1.5, 1.5), -50 * 16, 100 * 16);
    p.drawArc(QRectF(-1.05, -1.05, 2.1, 2.1), -45 * 16, 90 * 16);
}

void glyphWindow(QPainter& p, const QColor& ink)
{
    // Four corner brackets: full screen / window.
    p.setPen(glyphPen(ink, 0.2));
    p.setBrush(Qt::NoBrush);
    const qreal a = 0.95;
    const qreal b = 0.4;
    // For each of the four corners, the polyline runs along the side, into the corner at (±a, ±a),
    // and back along the top or bottom, each arm b = 0.4 long.
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            p.drawPolyline(
                QPolygonF({QPointF(sx * a, sy * (a - b)), QPointF(sx * a, sy * a), QPointF(sx * (a - b), sy * a)}));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(-0.42, -0.3, 0.84, 0.6), 0.08, 0.08);
}

// A round bar button: translucent white with a white glyph, or gold with a
// dark glyph under the pointer.
void roundButton(QPainter& p, const QPointF& centre, qreal diameter, bool hover, const TGlyph& glyph, qreal glyphScale)
{
    // Everything is inside one save/restore, so the translate and scale used for the glyph do not
    // carry over to the next button.
    p.save();
    const QRectF r(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    if (hover) {
        glow(p, centre, diameter * 0.62, QColor(255, 220, 120, 110));
        glossyBody(p, r, diameter / 2, kGoldLight, kGold, kGoldDark, kGoldDark.darker(120), 1, 0.35);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
        p.setBrush(vertical(r, {QColor(255, 255, 255, 60), QColor(255, 255, 255, 18)}));
        p.drawEllipse(r.adjusted(0.6, 0.6, -0.6, -0.6));
    }
    p.translate(centre);
    // The glyph's ±1 box then covers 2 * glyphScale of the diameter: 60 percent at 0.3.
    p.scale(diameter * glyphScale, diameter * glyphScale);
    if (!hover) {
        p.save();
        // In the normal look, the glyph is first drawn in translucent black, shifted 0.06 units
        // (about half a pixel at scale 8.4), as a drop shadow under the white glyph.
        p.translate(0.06, 0.06);
        glyph(p, QColor(0, 0, 0, 90));
        p.restore();
    }
    glyph(p, hover ? kDarkRed : QColor(Qt::white));
    p.restore();
}

// Two stacked looks in one picture: normal at the top, hover below, as the
// bar buttons cut them out.
QImage buttonSheet(const QSize& size, const QRectF& normalCell, const QRectF& hoverCell, qreal diameter,
                   const TGlyph& glyph, qreal glyphScale, qreal centreX)
{
    QImage img = newImage(size.width(), size.height());
    QPainter p(&img);
    prepare(p);
    // Each look stays inside its cell: the button cuts the cells out exactly.
    p.setClipRect(normalCell);
    // Each button is centred vertically in its cell. For the 32 x 65 sheet, that is y 16 for
    // normal and 33 + 15.5 = 48.5 for hover.
    roundButton(p, QPointF(centreX, normalCell.center().y()), diameter, false, glyph, glyphScale);
    p.setClipRect(hoverCell);
    roundButton(p, QPointF(centreX, hoverCell.center().y()), diameter, true, glyph, glyphScale);
    return img;
}

QImage windowSheet()
{
    // Cells (0, 0, 48, 24) and (0, 25, 48, 48); the button shows its left 40
    // pixels at the bar's right edge.
    QImage img = newImage(48, 49);
    QPainter p(&img);
    prepare(p);
    for (int hover = 0; hover < 2; ++hover) {
        // The normal cell covers rows 0 to 24 and the hover cell rows 25 to 48. Each look is
        // clipped to its own cell.
        p.setClipRect(QRectF(0, hover ? 25 : 0, 48, hover ? 23 : 24));
        // The 34 x 20 body sits at x 3 to 37, inside the 40 pixels that show on the bar.
        const QRectF r(3, hover ? 26.5 : 1.5, 34, 20);
        if (hover) {
            glossyBody(p, r, 5, kGoldLight, kGold, kGoldDark, kGoldDark.darker(120), 1, 0.35);
        } else {
            p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
            p.setBrush(vertical(r, {QColor(255, 255, 255, 60), QColor(255, 255, 255, 18)}));
            p.drawRoundedRect(r, 5, 5);
        }
        p.save();
        p.translate(r.center());
        // The uneven scale fits the glyph's ±0.95 box into about ±7.6 by ±6.65 pixels, inside the
        // 34 x 20 body.
        p.scale(8, 7);
        glyphWindow(p, hover ? kDarkRed : QColor(Qt::white));
        p.restore();
    }
    return img;
}

QImage soundIcon(bool muted)
{
    QImage img = newImage(32, 32);
    QPainter p(&img);
    prepare(p);
    // The centre sits left of the middle at (14, 16) so the waves fit to the right. One glyph unit
    // is 11 pixels.
    p.translate(14, 16);
    p.scale(11, 11);
    p.save();
    // The shadow is always the full sound glyph, even for the muted icon.
    p.translate(0.08, 0.08);
    glyphSound(p, QColor(0, 0, 0, 90));
    p.restore();
    if (muted) {
        glyphSpeaker(p, QColor(255, 255, 255, 200));
        p.setPen(glyphPen(QColor(0xFF, 0x4A, 0x4A), 0.2));
        // The red cross fills the space where the waves would be, x 0.3 to 1.1 in glyph units.
        p.drawLine(QPointF(0.3, -0.45), QPointF(1.1, 0.45));
        p.drawLine(QPointF(1.1, -0.45), QPointF(0.3, 0.45));
    } else {
        glyphSound(p, Qt::white);
    }
    return img;
}

QImage badge(bool lock)
{
    QImage img = newImage(32, 32);
    QPainter p(&img);
    prepare(p);
    const QRectF r(1, 1, 30, 30);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.setBrush(vertical(r, {QColor(40, 40, 40, 200), QColor(10, 10, 10, 200)}));
    p.drawRoundedRect(r, 6, 6);
    // true draws a padlock; false draws a struck-through eye.
    if (lock) {
        p.setPen(glyphPen(kGoldLight, 2.6));
        p.setBrush(Qt::NoBrush);
        // The top half of a 12 x 14 ellipse forms the shackle. The two short lines extend its legs
        // down to the body's top at y 14.
        p.drawArc(QRectF(10, 6, 12, 14), 0, 180 * 16);
        p.drawLine(QPointF(10, 13), QPointF(10, 15));
        p.drawLine(QPointF(22, 13), QPointF(22, 15));
        const QRectF body(7.5, 14, 17, 12);
        glossyBody(p, body, 2.5, kGoldLight, kGold, kGoldDark, kGoldDark, 0.8, 0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(16, 19), 1.8, 1.8);
        // The dot and the short bar below it form the keyhole.
        p.drawRect(QRectF(15.2, 19, 1.6, 4));
    } else {
        p.setPen(glyphPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath eye;
        eye.moveTo(5, 16);
        // Two quadratic curves meet at (5, 16) and (27, 16) to form the eye outline.
        eye.quadTo(16, 5, 27, 16);
        eye.quadTo(16, 27, 5, 16);
        p.drawPath(eye);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 3.2, 3.2);
        p.setPen(glyphPen(QColor(0xFF, 0x50, 0x50), 2.6));
        p.drawLine(QPointF(7, 25), QPointF(25, 7));
    }
    return img;
}

QImage errorPicture()
{
    QImage img = newImage(96, 96);
    QPainter p(&img);
    prepare(p);
    const QRectF r(6, 10, 84, 70);
    p.setPen(QPen(QColor(150, 150, 150), 2));
    p.setBrush(vertical(r, {QColor(250, 250, 250), QColor(226, 226, 226)}));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(30, 32), 8, 8);
    p.setBrush(QColor(176, 176, 176));
    p.drawPolygon(QPolygonF({QPointF(12, 74), QPointF(38, 44), QPointF(54, 62), QPointF(64, 52), QPointF(84, 74)}));
    // A red cross in a circle: the picture file is missing.
    const QPointF c(70, 70);
    p.setBrush(QColor(0xD3, 0x2F, 0x2F));
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(c, 16, 16);
    p.setPen(glyphPen(Qt::white, 3.5));
    p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
    p.drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
    return img;
}

// One numbered step of a help picture: a one-line title and a word-wrapped text.
struct THelpStep
{
    QString title;
    QString text;
};

// A mock draw screen for the help pictures: photo cells or number cells.
void helpScreen(QPainter& p, const QRectF& r, bool photos)
{
    p.save();
    p.setPen(QPen(kGold, 3));
    p.setBrush(vertical(r, {QColor(0xC8, 0x18, 0x28), QColor(0x7A, 0x02, 0x10)}));
    p.drawRoundedRect(r, 10, 10);
    shadowText(p, QRectF(r.left(), r.top() + 8, r.width(), 34), QStringLiteral("正在抽取一等奖"), uiFont(24),
               kGoldLight);
    const QRectF area = r.adjusted(18, 52, -18, -56);
    p.setPen(QPen(kGold, 1.5));
    p.setBrush(QColor(0x40, 0x00, 0x08));
    p.drawRoundedRect(area, 6, 6);
    // Photo mode shows a 4 x 2 grid and number mode a 3 x 4 grid, so at most 12 cells are drawn.
    // The 12-entry numbers list is only read in number mode.
    const int cols = photos ? 4 : 3;
    const int rows = photos ? 2 : 4;
    const qreal gap = 8;
    // For the 330 x 300 screen, area is 294 x 192. Three columns give cw = (294 - 4 * 8) / 3 ≈
    // 87.3, and four rows give ch = (192 - 5 * 8) / 4 = 38.
    const qreal cw = (area.width() - gap * (cols + 1)) / cols;
    const qreal ch = (area.height() - gap * (rows + 1)) / rows;
    const QStringList numbers = {QStringLiteral("A0317"), QStringLiteral("B1125"), QStringLiteral("A0862"),
                                 QStringLiteral("C2046"), QStringLiteral("B0533"), QStringLiteral("A1478"),
                                 QStringLiteral("C0091"), QStringLiteral("B2210"), QStringLiteral("A0754"),
                                 QStringLiteral("C1369"), QStringLiteral("B0628"), QStringLiteral("A1983")};
    for (int i = 0; i < rows * cols; ++i) {
        // Cells are filled row by row: i % cols is the column and i / cols is the row.
        const QRectF cell(area.left() + gap + (i % cols) * (cw + gap), area.top() + gap + (i / cols) * (ch + gap), cw,
                          ch);
        if (photos) {
            p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
            p.setBrush(vertical(cell, {QColor(0xFF, 0xF4, 0xDC), QColor(0xE8, 0xD2, 0xA8)}));
            p.drawRect(cell);
            // A simple head-and-shoulders silhouette.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xB0, 0x8A, 0x5A));
            const QPointF c = cell.center();
            p.drawEllipse(QPointF(c.x(), c.y() - ch * 0.12), ch * 0.18, ch * 0.2);
            QPainterPath body;
            body.moveTo(c.x() - cw * 0.32, cell.bottom());
            // The shoulders are two quadratic curves from the cell's bottom corners up to a point
            // 0.1 of the cell height below its centre.
            body.quadTo(c.x() - cw * 0.3, c.y() + ch * 0.1, c.x(), c.y() + ch * 0.1);
            body.quadTo(c.x() + cw * 0.3, c.y() + ch * 0.1, c.x() + cw * 0.32, cell.bottom());
            body.closeSubpath();
            p.drawPath(body);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 26));
            p.drawRoundedRect(cell, 4, 4);
            // Text size is half the cell height: 19 for the 38-pixel number cells.
            shadowText(p, cell, numbers[i], uiFont(ch * 0.5), Qt::white);
        }
    }
    // The start button of the draw screen.
    const QRectF button(r.right() - 118, r.bottom() - 46, 100, 34);
    glossyBody(p, button, 17, QColor(0xE0, 0x30, 0x38), kRed, kDarkRed, kGold, 2, 0.4);
    shadowText(p, button, QStringLiteral("开始"), uiFont(17), Qt::white);
    shadowText(p, QRectF(r.left() + 18, r.bottom() - 46, 260, 34), QStringLiteral("按空格键开始 / 停止"),
               uiFont(14, false), kGoldLight, Qt::AlignLeft | Qt::AlignVCenter);
    p.restore();
}

QImage helpPicture(const QString& title, const QList<THelpStep>& steps, const QString& tip, bool photos)
{
    QImage img = newImage(1000, 680);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, img.width(), img.height());
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r, {QColor(0xFF, 0xFB, 0xF2), QColor(0xF6, 0xE9, 0xCF)}));
    p.drawRoundedRect(r, 14, 14);

    const QRectF head(0, 0, r.width(), 78);
    QPainterPath headPath;
    headPath.addRoundedRect(head, 14, 14);
    // Adding a square rectangle over the lower half squares off the bottom corners. Winding fill
    // plus simplified() merges the two shapes into one outline, leaving only the top corners
    // rounded.
    headPath.addRect(QRectF(0, 40, r.width(), 38));
    headPath.setFillRule(Qt::WindingFill);
    p.setBrush(vertical(head, {QColor(0xD8, 0x26, 0x2F), QColor(0x9A, 0x0C, 0x1A)}));
    p.drawPath(headPath.simplified());
    p.fillRect(QRectF(0, 78, r.width(), 3), vertical(QRectF(0, 78, 1, 3), {kGoldLight, kGoldDark}));
    p.setPen(QPen(kGoldLight, 2, Qt::SolidLine, Qt::RoundCap));
    cloudCurl(p, QPointF(44, 40), 28, false);
    // The second curl is passed true, drawn at the right side to match the first.
    cloudCurl(p, QPointF(r.width() - 44, 40), 28, true);
    shadowText(p, head, title, uiFont(32), Qt::white);

    const qreal left = 36;
    const qreal textWidth = 520;
    qreal y = 110;
    for (int i = 0; i < steps.size(); ++i) {
        const QPointF badgeCentre(left + 20, y + 20);
        p.setPen(QPen(kGoldDark, 1.5));
        p.setBrush(vertical(QRectF(left, y, 40, 40), {QColor(0xE0, 0x30, 0x38), kDarkRed}));
        p.drawEllipse(badgeCentre, 19, 19);
        shadowText(p, QRectF(left, y, 40, 40), QString::number(i + 1), uiFont(22), Qt::white);
        p.setFont(uiFont(22));
        p.setPen(kDarkRed);
        p.drawText(QRectF(left + 54, y, textWidth, 32), Qt::AlignLeft | Qt::AlignVCenter, steps[i].title);
        p.setFont(uiFont(17, false));
        p.setPen(QColor(0x33, 0x22, 0x1A));
        const QRectF body(left + 54, y + 36, textWidth, 200);
        // The wrapped text's actual height decides where the next step starts. For example, text
        // ending at y 300 puts the next step at 322, so longer texts push later steps down.
        const QRectF used = p.boundingRect(body, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, steps[i].text);
        p.drawText(body, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, steps[i].text);
        y = used.bottom() + 22;
    }

    helpScreen(p, QRectF(640, 150, 330, 300), photos);
    // The hot keys that matter during the show.
    const QStringList keys = {QStringLiteral("空格键  开始 / 停止抽奖"), QStringLiteral("Ctrl+O  打开当前抽奖任务"),
                              QStringLiteral("ESC键  关闭抽奖任务"), QStringLiteral("Ctrl+W  显示中奖名单"),
                              QStringLiteral("Ctrl+U  撤消最后一轮抽奖")};
    // The box gets 24 pixels per key plus 20 of padding: 140 for five keys, ending at y 610, just
    // above the tip box at 616.
    QRectF keyBox(640, 470, 330, 24.0 * keys.size() + 20);
    p.setPen(QPen(kGold, 1.5));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(keyBox, 8, 8);
    p.setFont(uiFont(15, false));
    p.setPen(QColor(0x33, 0x22, 0x1A));
    for (int i = 0; i < keys.size(); ++i) {
        p.drawText(QRectF(keyBox.left() + 16, keyBox.top() + 10 + 24 * i, keyBox.width() - 24, 24),
                   Qt::AlignLeft | Qt::AlignVCenter, keys[i]);
    }

    // The tip box is 928 wide and 44 tall, starting 64 pixels above the bottom.
    const QRectF tipBox(left, r.height() - 64, r.width() - 2 * left, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC4, 0x12, 0x22, 26));
    p.drawRoundedRect(tipBox, 8, 8);
    p.setFont(uiFont(16, false));
    p.setPen(kDarkRed);
    p.drawText(tipBox.adjusted(14, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, tip);
    return img;
}

} // namespace

void writeSystemPictures(TPictureSink& sink)
{
    const QString dir = QStringLiteral("Media/Systems/");
    // 32 x 32 draw buttons: normal (0, 0, 32, 32), hover (0, 33, 32, 64).
    const QSize drawSheet(32, 65);
    const QRectF normal(0, 0, 32, 32);
    const QRectF hover(0, 33, 32, 31);
    // Each entry pairs a file name with its glyph. All of them share the same sheet layout,
    // diameter and glyph scale.
    const struct
    {
        const char16_t* name;
        TGlyph glyph;
    } drawButtons[] = {
        {u"Prev.png", glyphPrev}, {u"Choice.png", glyphChoice}, {u"Next.png", glyphNext},
        {u"Undo.png", glyphUndo}, {u"Print.png", glyphPrint},
    };
    for (const auto& b : drawButtons) {
        // A 28-pixel button centred at x 16 with glyph scale 0.3 draws each glyph unit as 8.4
        // pixels.
        sink.save(dir + QString::fromUtf16(b.name), buttonSheet(drawSheet, normal, hover, 28, b.glyph, 0.3, 16));
    }
    // The sound control button: (0, 0, 47, 40) and (0, 41, 47, 80); 40 pixels
    // of it show on the bar.
    sink.save(dir + QStringLiteral("Player.png"),
              buttonSheet(QSize(47, 81), QRectF(0, 0, 47, 40), QRectF(0, 41, 47, 39), 32, glyphMixer, 0.3, 20));
    sink.save(dir + QStringLiteral("window.png"), windowSheet());
    sink.save(dir + QStringLiteral("Sound.png"), soundIcon(false));
    sink.save(dir + QStringLiteral("muted.png"), soundIcon(true));
    sink.save(dir + QStringLiteral("lock.png"), badge(true));
    sink.save(dir + QStringLiteral("Hide.png"), badge(false));
    sink.save(dir + QStringLiteral("Error.png"), errorPicture());

    // Both help pictures share one layout. The last argument picks number cells here and photo
    // cells in the next one.
    sink.save(dir + QStringLiteral("Help_TextMode.png"),
              helpPicture(QStringLiteral("文字(号码)抽奖说明"),
                          {{QStringLiteral("准备抽奖名单"),
                            QStringLiteral("打开“抽奖名单管理”(Ctrl+C)，输入号码或姓名；也可以从Excel、Access、"
                                           "文本文件导入，或用“生成号码”批量生成。")},
                           {QStringLiteral("设置奖项"),
                            QStringLiteral("在“系统选项设置”(Ctrl+X)的“奖项”页新增奖项，填写奖项名称、奖品、"
                                           "中奖名额和每轮抽取名额。")},
                           {QStringLiteral("选择文字抽奖模式"),
                            QStringLiteral("在“抽奖显示”页把“抽奖模式”设为“文字(号码)抽奖模式”，"
                                           "并按需要调整字体、颜色和滚动速度。")},
                           {QStringLiteral("开始抽奖"),
                            QStringLiteral("点击“任务菜单”中的“打开当前抽奖任务”(Ctrl+O)，按空格键开始滚动，"
                                           "再按空格键停止，屏幕上的号码就是本轮中奖者。")}},
                          QStringLiteral("提示：中奖结果会立即保存；抽错时可用Ctrl+U撤消最后一轮抽奖。"), false));
    sink.save(dir + QStringLiteral("Help_PictureMode.png"),
              helpPicture(QStringLiteral("图片(照片)抽奖说明"),
                          {{QStringLiteral("准备照片"),
                            QStringLiteral("把参与者的照片放在一个文件夹中，文件名可以是号码或姓名，"
                                           "导入后会作为抽奖号码。")},
                           {QStringLiteral("导入照片"),
                            QStringLiteral("在“抽奖名单管理”中选择“导入数据”→“导入抽奖图片文件夹”，"
                                           "每张照片生成一条抽奖名单。")},
                           {QStringLiteral("选择图片抽奖模式"),
                            QStringLiteral("在“系统选项设置”的“抽奖显示”页把“抽奖模式”设为“图片(照片)抽奖模式”，"
                                           "可勾选“在图片中显示文字”。")},
                           {QStringLiteral("开始抽奖"),
                            QStringLiteral("打开当前抽奖任务(Ctrl+O)，按空格键开始和停止，照片停止滚动后"
                                           "就是本轮中奖者。")}},
                          QStringLiteral("提示：把照片转换为“BMP格式”并调整为合适大小，可以提高照片滚动速度。"), true));
}
