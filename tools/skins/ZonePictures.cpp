// SPDX-License-Identifier: GPL-3.0-or-later
// The two pictures of the prize filter dialogs: a candidate grid with its
// zone column marked, and the window that explains where zone numbers are set.
#include "PaintKit.h"
#include "Pictures.h"
#include "TPictureSink.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace PaintKit;

namespace {

// Shared by the grid, the buttons and the arrow; kMark is the red of every highlight frame and of
// the arrow.
const QColor kGridLine(0xC8, 0xC8, 0xC8);
const QColor kHeader(0xEC, 0xEC, 0xEC);
const QColor kInkColour(0x20, 0x20, 0x20);
const QColor kMark(0xD0, 0x10, 0x10);

// The list manager's grid: number, remark and zone columns of five rows; the
// zone column framed in red.
void candidateGrid(QPainter& p, const QRectF& r)
{
    // Six equal rows: one header and five candidates.
    const qreal rowH = r.height() / 6;
    const qreal indicator = r.width() * 0.08;
    const qreal zoneW = r.width() * 0.2;
    // The number column takes 55% of what the indicator and zone columns leave; for zoneSample's
    // 418-px width that is 0.55 × (418 − 33.44 − 83.6) ≈ 165.5 px, so the remark column gets about
    // 135.4 px.
    const qreal numberW = (r.width() - indicator - zoneW) * 0.55;
    // Five edges bound four columns (indicator, number, remark, zone), so the col passed to cell
    // must stay 0..3.
    const qreal cols[] = {r.left(), r.left() + indicator, r.left() + indicator + numberW, r.right() - zoneW, r.right()};
    p.fillRect(r, Qt::white);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), rowH), kHeader);
    p.fillRect(QRectF(r.left(), r.top(), indicator, r.height()), kHeader);
    p.setPen(QPen(kGridLine, 1));
    // Seven lines, i = 0..6, close the top and bottom of all six rows.
    for (int i = 0; i <= 6; ++i) {
        p.drawLine(QPointF(r.left(), r.top() + i * rowH), QPointF(r.right(), r.top() + i * rowH));
    }
    for (qreal x : cols) {
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    p.setPen(kInkColour);
    p.setFont(uiFont(rowH * 0.5, true));
    const auto cell = [&](int row, int col, const QString& text, Qt::Alignment align) {
        const QRectF c(cols[col] + 4, r.top() + row * rowH, cols[col + 1] - cols[col] - 8, rowH);
        // A title wider than its column gets a smaller font, never a cut.
        const QFont normal = p.font();
        QFont fitted = normal;
        // Shrinks one pixel at a time and stops at 6 px even if the text still overflows.
        while (fitted.pixelSize() > 6 && QFontMetricsF(fitted).horizontalAdvance(text) > c.width()) {
            fitted.setPixelSize(fitted.pixelSize() - 1);
        }
        p.setFont(fitted);
        p.drawText(c, align | Qt::AlignVCenter, text);
        // Restored so the next cell starts again from the full size.
        p.setFont(normal);
    };
    cell(0, 1, QStringLiteral("抽奖号码(姓名)"), Qt::AlignLeft);
    cell(0, 2, QStringLiteral("备注"), Qt::AlignLeft);
    cell(0, 3, QStringLiteral("区号"), Qt::AlignHCenter);
    p.setFont(uiFont(rowH * 0.5, false));
    // Rows 3 to 5 are zone 2, the same rows and zone that the dialog in zoneExplain fills in.
    const int zones[] = {1, 1, 2, 2, 2};
    for (int i = 0; i < 5; ++i) {
        cell(i + 1, 0, QString::number(i + 1), Qt::AlignHCenter);
        // Zero-padded to six digits: row 1 shows "000001".
        cell(i + 1, 1, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), Qt::AlignLeft);
        cell(i + 1, 3, QString::number(zones[i]), Qt::AlignHCenter);
    }
    p.setPen(QPen(kMark, 2.5));
    p.setBrush(Qt::NoBrush);
    // Inset by 1.5 px so the 2.5-px pen stays inside the grid; the frame spans the header and all
    // five rows of the zone column.
    p.drawRoundedRect(QRectF(cols[3] + 1.5, r.top() + 1.5, zoneW - 3, r.height() - 3), 3, 3);
}

QImage zoneSample()
{
    QImage image = newImage(420, 150);
    image.fill(Qt::white);
    QPainter p(&image);
    prepare(p);
    // One pixel in from each edge of the 420 × 150 image so the outer grid lines are not clipped.
    candidateGrid(p, QRectF(1, 1, 418, 148));
    return image;
}

// A small window frame with a caption.
QRectF windowFrame(QPainter& p, const QRectF& r, const QString& caption)
{
    p.setPen(QPen(QColor(0x70, 0x80, 0x98), 1));
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    p.drawRect(r);
    const QRectF bar(r.left(), r.top(), r.width(), 18);
    p.fillRect(bar.adjusted(0.5, 0.5, 0, 0), vertical(bar, {QColor(0x5A, 0x7F, 0xC0), QColor(0x35, 0x58, 0x9A)}));
    p.setPen(Qt::white);
    p.setFont(uiFont(11, true));
    p.drawText(bar.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    // Returns the client area: 24 px below the top clears the 18-px caption bar plus a 6-px
    // margin; for the manager (10, 38, 236, 172) that is (16, 62, 224, 142).
    return r.adjusted(6, 24, -6, -6);
}

void pushButton(QPainter& p, const QRectF& r, const QString& text, bool marked)
{
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(vertical(r, {QColor(0xFF, 0xFF, 0xFF), QColor(0xDD, 0xDD, 0xDD)}));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(kInkColour);
    p.setFont(uiFont(11, false));
    p.drawText(r, Qt::AlignCenter, text);
    // A marked button gets a red frame 3 px outside it on every side.
    if (marked) {
        p.setPen(QPen(kMark, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 4, 4);
    }
}

void arrow(QPainter& p, const QPointF& from, const QPointF& to)
{
    p.setPen(QPen(kMark, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // The line runs from the tip back to the tail; each barb copies it, keeping the tip as its
    // start, then shortens it to 9 px and turns it 28° to one side.
    const QLineF line(to, from);
    QLineF a = line;
    a.setLength(9);
    a.setAngle(line.angle() + 28);
    QLineF b = line;
    b.setLength(9);
    b.setAngle(line.angle() - 28);
    p.drawLine(a);
    p.drawLine(b);
}

QImage zoneExplain()
{
    QImage image = newImage(400, 280);
    image.fill(QColor(0xFF, 0xFD, 0xF6));
    QPainter p(&image);
    prepare(p);
    p.setPen(QColor(0x8B, 0x00, 0x00));
    p.setFont(uiFont(15, true));
    p.drawText(QRectF(10, 6, 380, 24), Qt::AlignCenter, QStringLiteral("请在“抽奖名单管理”中设置名单的“区号”"));

    // The list manager with its grid and its "设置区号" button.
    const QRectF manager(10, 38, 236, 172);
    const QRectF inner = windowFrame(p, manager, QStringLiteral("抽奖名单管理"));
    // The grid gives up 58 px on the right: the 52-px button column plus a 6-px gap.
    candidateGrid(p, QRectF(inner.left(), inner.top(), inner.width() - 58, inner.height()));
    // Buttons stack 26 px apart (2, 28 and 54 below the top); this one is kept in a variable
    // because the arrow starts at it.
    const QRectF zoneButton(inner.right() - 52, inner.top() + 54, 52, 22);
    pushButton(p, QRectF(inner.right() - 52, inner.top() + 2, 52, 22), QStringLiteral("导入数据"), false);
    pushButton(p, QRectF(inner.right() - 52, inner.top() + 28, 52, 22), QStringLiteral("生成号码"), false);
    pushButton(p, zoneButton, QStringLiteral("设置区号"), true);

    // The batch zone dialog it opens.
    const QRectF dialog(262, 84, 128, 126);
    const QRectF body = windowFrame(p, dialog, QStringLiteral("批量设置区号"));
    p.setPen(kInkColour);
    p.setFont(uiFont(11, false));
    const QString labels[] = {QStringLiteral("起始行："), QStringLiteral("结束行："), QStringLiteral("设置区号：")};
    const QString values[] = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("2")};
    // Three label rows 22 px apart; each value box starts 62 px in, just past the 60-px label
    // column.
    for (int i = 0; i < 3; ++i) {
        const qreal y = body.top() + i * 22;
        // Set again each row because drawing the box switched the pen to grey.
        p.setPen(kInkColour);
        p.drawText(QRectF(body.left(), y, 60, 18), Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
        const QRectF box(body.left() + 62, y + 1, body.width() - 62, 16);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(kInkColour);
        p.drawText(box.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, values[i]);
    }
    pushButton(p, QRectF(body.left() + 4, body.bottom() - 22, 50, 20), QStringLiteral("确定"), false);
    pushButton(p, QRectF(body.right() - 54, body.bottom() - 22, 50, 20), QStringLiteral("取消"), false);
    // Runs from 6 px right of the button's middle, (246, 127), to just left of the dialog, (260,
    // 114).
    arrow(p, QPointF(zoneButton.right() + 6, zoneButton.center().y()), QPointF(dialog.left() - 2, dialog.top() + 30));

    p.setPen(kInkColour);
    p.setFont(uiFont(12, false));
    // Starts at y 218, just below both windows, which end at y 210.
    p.drawText(QRectF(10, 218, 380, 56), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("1. 选择抽奖名单，点击“设置区号”按钮；\n2. 填写起始行、结束行和区号，点击“确定”；\n"
                              "3. 在奖项的“设置名单筛选条件”中按区号筛选或分配名额。"));
    return image;
}

} // namespace

void writeZonePictures(TPictureSink& sink)
{
    sink.save(QStringLiteral("Media/Systems/ZoneNoSample.png"), zoneSample());
    sink.save(QStringLiteral("Media/Systems/ZoneNoExplain.png"), zoneExplain());
}
