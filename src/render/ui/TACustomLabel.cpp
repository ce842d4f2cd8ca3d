// SPDX-License-Identifier: GPL-3.0-or-later
#include "TACustomLabel.h"

#include "render/ColorRules.h"

#include <QPainter>
#include <QStringList>

TACustomLabel::TACustomLabel(QWidget* parent)
    : TAEffectText(parent)
{
}

void TACustomLabel::setOffset(int offset)
{
    if (m_offset != offset) {
        m_offset = offset;
        ContentChanged();
    }
}

void TACustomLabel::setOutLineVisible(bool visible)
{
    if (m_outLineVisible != visible) {
        m_outLineVisible = visible;
        ContentChanged();
    }
}

void TACustomLabel::setOutLineColor(TColor color)
{
    if (m_outLineColor != color) {
        m_outLineColor = color;
        ContentChanged();
    }
}

void TACustomLabel::setFitText(bool on)
{
    if (m_fitText != on) {
        m_fitText = on;
        ContentChanged();
    }
}

void TACustomLabel::setMaxAutoWidth(int pixels)
{
    pixels = qMax(pixels, 0);
    if (m_maxAutoWidth != pixels) {
        m_maxAutoWidth = pixels;
        ContentChanged();
    }
}

int TACustomLabel::measureWidth(const QString& text, const TFont& font)
{
    return renderer().MeasureText(this, text, font, 0, 0).width();
}

namespace {

// Whether a line may end before text[i]: never inside a Latin word or number,
// between the halves of a surrogate pair, before closing punctuation or
// after an opening bracket.
bool breakableBefore(const QString& text, qsizetype i)
{
    if (i <= 0 || i >= text.size()) {
        return false;
    }
    const QChar before = text.at(i - 1);
    const QChar after = text.at(i);
    if (after.isLowSurrogate()) {
        return false;
    }
    auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    if (latin(before) && latin(after)) {
        return false;
    }
    static const QString noLineStart = QStringLiteral(")）]】」』>》,，.。、:：;；!！?？%");
    static const QString noLineEnd = QStringLiteral("(（[【「『<《");
    return !noLineStart.contains(after) && !noLineEnd.contains(before);
}

} // namespace

QString TACustomLabel::splitIntoLines(const QString& text, const TFont& font, int lines)
{
    const qint64 total = measureWidth(text, font);
    QStringList parts;
    qsizetype start = 0;
    for (int k = 1; k < lines && start < text.size(); ++k) {
        const qint64 goal = total * k / lines;
        // The shortest prefix at least as wide as this line's share.
        qsizetype low = start + 1;
        qsizetype high = text.size() - 1;
        while (low < high) {
            const qsizetype mid = (low + high) / 2;
            if (measureWidth(text.left(mid), font) < goal) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        // The nearest place a line may end.
        qsizetype at = -1;
        for (qsizetype d = 0; d < text.size() && at < 0; ++d) {
            if (low - d > start && breakableBefore(text, low - d)) {
                at = low - d;
            } else if (low + d < text.size() && breakableBefore(text, low + d)) {
                at = low + d;
            }
        }
        if (at < 0) {
            // One unbroken word: cut it rather than let it run out of the box.
            at = low < text.size() && text.at(low).isLowSurrogate() ? low + 1 : low;
            if (at <= start || at >= text.size()) {
                break;
            }
        }
        parts << text.mid(start, at - start).trimmed();
        start = at;
    }
    parts << text.mid(start).trimmed();
    parts.removeAll(QString());
    return parts.join(u'\n');
}

TACustomLabel::TFitted TACustomLabel::fitInto(const QString& text, const TFont& font, int room, int heightRoom)
{
    TFitted fitted{font, text};
    if (text.isEmpty() || text.contains(u'\n') || room <= 0) {
        return fitted;
    }
    // An element of fixed size must hold the line's height too: faces differ
    // in line height (Noto CJK sets taller lines than WenQuanYi), and a
    // tip line that fits one face's box would be cut off in the other's.
    // The line may run into the frame (its box has space above and below
    // the ink), not past the element.
    const int roomHeight = autoSize() ? 0 : height();
    // The width with the effect's allowances; the height of the line box
    // alone, since a shadow a pixel or two below the line's descent space
    // cuts off no ink.
    const auto measure = [this, &text](const TFont& f) {
        return QSize(renderer().MeasureText(this, text, f, 0, 0).width(),
                     TAFont().MeasureText(this, text, f, 0, 0).height());
    };
    const auto fits = [room, roomHeight](QSize s) {
        return s.width() <= room && (roomHeight <= 0 || s.height() <= roomHeight);
    };
    PrepareRenderer(nullptr, font);
    QSize extent = measure(font);
    if (fits(extent)) {
        return fitted;
    }
    // Shrink in proportion to the larger overflow, then step down until it
    // fits or the floor.
    const int pixels = qAbs(font.height());
    const int floor = qMin(pixels, qMax(kFitMinPixels, int(pixels * kFitFloor + 0.5)));
    int size = pixels;
    while (size > floor && !fits(extent)) {
        int next = size - 1;
        if (extent.width() > room) {
            next = qMin(next, int(qint64(size) * room / extent.width()));
        }
        if (roomHeight > 0 && extent.height() > roomHeight) {
            next = qMin(next, int(qint64(size) * roomHeight / extent.height()));
        }
        size = qMax(floor, next);
        fitted.font.setHeight(-size);
        extent = measure(fitted.font);
    }
    fitted.shrunk = true;
    if (extent.width() <= room) {
        return fitted;
    }
    // Still too wide at the floor: two lines, or three where that keeps the
    // font larger, smaller only where the box's height or width asks for it.
    const int floorSize = size;
    const int minimum = qMin(floorSize, kFitMinPixels);
    const int boxHeight = heightRoom > 0 ? heightRoom : roomHeight;
    auto blockFits = [&](QSize block) {
        return block.width() <= room && (boxHeight <= 0 || block.height() <= boxHeight);
    };
    TFitted best;
    bool bestFits = false;
    for (int lines = 2; lines <= kFitMaxLines; ++lines) {
        TFont lineFont = font;
        size = floorSize;
        lineFont.setHeight(-size);
        const QString wrapped = splitIntoLines(text, lineFont, lines);
        QSize block = renderer().MeasureText(this, wrapped, lineFont, 0, 0);
        while (size > minimum && !blockFits(block)) {
            qint64 next = qint64(size) * room / qMax(block.width(), 1);
            if (boxHeight > 0) {
                next = qMin(next, qint64(size) * boxHeight / qMax(block.height(), 1));
            }
            size = qMax(minimum, qMin(size - 1, int(next)));
            lineFont.setHeight(-size);
            block = renderer().MeasureText(this, wrapped, lineFont, 0, 0);
        }
        fitted.font = lineFont;
        fitted.text = wrapped;
        fitted.wrapped = wrapped.contains(u'\n');
        const bool fitting = blockFits(block);
        if (lines == 2 || (fitting && (!bestFits || size > qAbs(best.font.height())))) {
            best = fitted;
            bestFits = fitting;
        }
        // Fewer lines win at the floor itself; no break place: no more lines.
        if ((bestFits && qAbs(best.font.height()) >= floorSize) || !fitted.wrapped) {
            break;
        }
    }
    return best;
}

TACustomLabel::TFitted TACustomLabel::Fitted()
{
    const QString text = GetCaption();
    const TFont font = FittedFont();
    if (!m_fitText) {
        return {font, text};
    }
    const int inner = autoSize() ? m_maxAutoWidth : width();
    if (inner <= 0) {
        return {font, text};
    }
    const int frame = 2 * border() + m_offset;
    // An auto-sized label grows downwards with its lines; others keep theirs.
    const int heightRoom = autoSize() ? 0 : qMax(height() - frame, 1);
    return fitInto(text, font, inner - frame, heightRoom);
}

QSize TACustomLabel::AutoSizeExtent()
{
    QString text = GetCaption();
    if (text.isEmpty()) {
        text = QStringLiteral("A");
    }
    PrepareRenderer(nullptr, textFont());
    QSize measured = renderer().MeasureText(this, text, textFont(), 0, 0);
    const int frame = 2 * border();
    if (m_fitText && m_maxAutoWidth > 0 && measured.width() + frame > m_maxAutoWidth) {
        const TFitted fitted = fitInto(text, textFont(), m_maxAutoWidth - frame - m_offset, 0);
        PrepareRenderer(nullptr, fitted.font);
        measured = renderer().MeasureText(this, fitted.text, fitted.font, 0, 0);
        measured.setWidth(qMin(measured.width(), m_maxAutoWidth - frame));
    }
    int h = measured.height() + frame;
    if (direction() == fdVertical) {
        h += m_verticalAllowance;
    }
    return {measured.width() + frame, h};
}

void TACustomLabel::ContentChanged()
{
    if (autoSize() && !loading()) {
        const QSize extent = AutoSizeExtent();
        if (extent != size()) {
            resize(extent);
        }
    }
    update();
}

void TACustomLabel::AdjustSize()
{
    ContentChanged();
}

void TACustomLabel::Paint(QPainter& graphics)
{
    if (elementVisible() && userVisible()) {
        FillBackground(graphics);
        const TFitted fitted = Fitted();
        PrepareRenderer(&graphics, fitted.font);
        const int b = border();
        renderer().DrawText(fitted.text, b + m_offset, b + m_offset, width() - 2 * b, height() - 2 * b);
        mutableRenderer().setCanvas(nullptr);
        if (m_outLineVisible) {
            graphics.save();
            graphics.setRenderHint(QPainter::Antialiasing, false);
            graphics.setPen(QPen(ToQColor(stratAlpha(), m_outLineColor), 1));
            graphics.setBrush(Qt::NoBrush);
            graphics.drawRect(QRectF(b / 2.0, b / 2.0, width() - b, height() - b));
            graphics.restore();
        }
    }
    TAGraphicControl::Paint(graphics);
}
