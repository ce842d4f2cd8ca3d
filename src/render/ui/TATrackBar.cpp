// SPDX-License-Identifier: GPL-3.0-or-later
#include "TATrackBar.h"

#include "render/ColorRules.h"
#include "render/ui/ScenePaint.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The platform's hand-point cursor code.
constexpr int kHandCursor = -21;

} // namespace

TATrackBar::TATrackBar(QWidget* parent)
    : TAPictureControl(parent)
{
    // The hand cursor shows over the whole bar, not only over the thumb.
    setCursorCode(kHandCursor);
}

void TATrackBar::setVertical(bool vertical)
{
    // Turning the bar changes both the travel and the direction of the values, so the thumb is
    // placed again.
    if (m_vertical != vertical) {
        m_vertical = vertical;
        PositionToThumb();
    }
}

void TATrackBar::setBackgroundFile(const QString& file)
{
    m_backgroundFile = file;
    // The background is decoded and hue-shifted at once, and scaled to the bar at paint time.
    m_background.setSource(LoadPicture(file));
    update();
}

void TATrackBar::setThumbFile(const QString& file)
{
    m_thumbFile = file;
    // The thumb is loaded before it is placed because its size sets the travel.
    loadThumb();
    PositionToThumb();
}

void TATrackBar::setMin(int min)
{
    // A Min equal to Max is accepted; with that empty range PositionToThumb leaves the thumb where
    // it was.
    if (min > m_max || min == m_min) {
        return;
    }
    m_min = min;
    PositionToThumb();
}

void TATrackBar::setMax(int max)
{
    if (max < m_min || max == m_max) {
        return;
    }
    m_max = max;
    PositionToThumb();
}

void TATrackBar::setPosition(int position)
{
    // Compared before clamping: a value beyond the range while the bar sits
    // at its end still reports a change.
    if (position == m_position) {
        return;
    }
    // The upper bound is never below the lower one, as std::clamp requires. Example: range 0..100
    // at 100, setPosition(150) stores 100 and still fires OnChange.
    m_position = std::clamp(position, m_min, std::max(m_min, m_max));
    PositionToThumb();
    Q_EMIT OnChange();
}

void TATrackBar::setStyle(int style)
{
    if (m_style != style) {
        m_style = style;
        PositionToThumb();
    }
}

void TATrackBar::setTrackHeight(quint8 height)
{
    if (m_trackHeight != height) {
        m_trackHeight = height;
        PositionToThumb();
    }
}

int TATrackBar::thumbOffset() const
{
    // Reading the offset first brings the thumb up to date with the current size, even while the
    // bar is hidden.
    followSize();
    return m_thumbOffset;
}

QRect TATrackBar::ThumbRect() const
{
    const int offset = thumbOffset();
    if (m_vertical) {
        // The thumb is centred across the bar and placed by the offset along it.
        return QRect((width() - m_thumbSize.width()) / 2, offset, m_thumbSize.width(), m_thumbSize.height());
    }
    return QRect(offset, (height() - m_thumbSize.height()) / 2, m_thumbSize.width(), m_thumbSize.height());
}

int TATrackBar::travel() const
{
    // The pixels the thumb can move. The value is negative when the thumb is larger than the bar.
    return m_vertical ? height() - m_thumbSize.height() : width() - m_thumbSize.width();
}

int TATrackBar::placeThumb() const
{
    // Callers call this only when Min < Max, so the divisor is never zero. Example: width 210 and
    // thumb 10 give a travel of 200, so over 0..100 the step is 2 and position 30 sits at 60.
    // Vertical bars count from Max, so Max sits at the top.
    const double step = double(travel()) / (m_max - m_min);
    const int units = m_vertical ? m_max - m_position : m_position - m_min;
    // A position left outside a range that shrank after it was set still
    // draws its thumb on the bar.
    return std::clamp(ScenePaint::RoundHalfEven(step * units), 0, std::max(0, travel()));
}

void TATrackBar::followSize() const
{
    // The work is done once per size. PositionToThumb records the size as well, so it is not
    // redone after it.
    if (m_laidOutSize == size()) {
        return;
    }
    m_laidOutSize = size();
    if (m_min < m_max) {
        m_thumbOffset = placeThumb();
    }
}

void TATrackBar::PositionToThumb()
{
    // The size is recorded even for an empty range, so followSize does not retry until the size
    // changes.
    m_laidOutSize = size();
    if (m_min >= m_max) {
        return;
    }
    m_thumbOffset = placeThumb();
    update();
}

void TATrackBar::PointToPosition(const QPoint& point)
{
    followSize();
    const int span = travel();
    // Without a range or room to move there is no position to take (the
    // ratio would divide by zero).
    if (m_min >= m_max || span <= 0) {
        return;
    }
    const double step = double(span) / (m_max - m_min);
    if (m_vertical) {
        // The point is taken as the thumb's centre. Example: step 2 and a click at x = 65 give a
        // left of 60, which is position 30.
        const int top = std::clamp(point.y() - m_thumbSize.height() / 2, 0, span);
        // The raw pixel is kept first. If the position changes, setPosition places the thumb again
        // at the position's own pixel. If it does not change, the thumb stays under the pointer.
        m_thumbOffset = top;
        setPosition(m_max - ScenePaint::RoundHalfEven(top / step));
    } else {
        const int left = std::clamp(point.x() - m_thumbSize.width() / 2, 0, span);
        m_thumbOffset = left;
        setPosition(m_min + ScenePaint::RoundHalfEven(left / step));
    }
    // setPosition repaints only when the value changes, so the moved thumb is repainted here.
    update();
}

void TATrackBar::Paint(QPainter& graphics)
{
    followSize();
    // Hidden bars draw nothing of their own, but the base Paint below still runs.
    if (ScenePaint::ElementShown(*this) && userVisible()) {
        const QImage background = m_background.scaled(QRect(), size());
        if (!background.isNull()) {
            graphics.drawImage(QPoint(0, 0), background);
        }
        if (!m_vertical) {
            const int w = width();
            // The band is centred across the height. Example: height 20 and track 10 give rows 5
            // to 13 for the ticks.
            const int band = (height() - m_trackHeight) / 2;
            if (m_style == kStyleTicks) {
                graphics.save();
                graphics.setRenderHint(QPainter::Antialiasing, false);
                // Ticks stand at multiples of a tenth of the width. Those at or left of the
                // thumb's offset get alpha 50, those right of it 20.
                const int spacing = w / kTickCount;
                // For a track height below 2 the bottom lies above the band. The std::min and
                // std::abs then still make a column of positive height.
                const int bottom = band + m_trackHeight - 2;
                for (int i = 1; i <= kTickCount; ++i) {
                    const int x = i * spacing;
                    const int alpha = x > m_thumbOffset ? 20 : 50;
                    // One pixel column from the bottom of the band up to its top.
                    graphics.fillRect(QRect(x, std::min(band, bottom), 1, std::abs(bottom - band) + 1),
                                      ToQColor(quint8(alpha), 0xFFFFFF));
                }
                graphics.restore();
            } else if (m_style == kStyleLevel && isEnabled() && w > 0) {
                // Example: offset 60 makes start equal to end, so the band is one flat colour;
                // offset 61 gives the blend.
                const quint8 startAlpha = m_thumbOffset % kLevelSolidStep == 0 ? endAlpha() : stratAlpha();
                const QColor start = ToQColor(startAlpha, fillColor());
                const QColor end = ToQColor(endAlpha(), fillColor());
                // Triangular blend: the end colour at the thumb, the start
                // colour at both ends of the band.
                const qreal focus = std::clamp(qreal(m_thumbOffset) / w, 0.0, 1.0);
                QLinearGradient gradient(0, 0, w, 0);
                // When the focus is at an end, that end's stop would clash with the focus stop, so
                // it takes the end colour too.
                gradient.setColorAt(0, focus > 0 ? start : end);
                gradient.setColorAt(focus, end);
                gradient.setColorAt(1, focus < 1 ? start : end);
                graphics.fillRect(QRect(0, band, w, m_trackHeight), gradient);
            }
        }
        if (!m_thumb.isNull()) {
            graphics.drawImage(ThumbRect().topLeft(), m_thumb);
        }
    }
    // The base class paints after the bar, on top of it.
    TAPictureControl::Paint(graphics);
}

void TATrackBar::ReloadPictures()
{
    // Both pictures are read again so the new hue is applied, and the thumb's size may change with
    // them.
    m_background.setSource(LoadPicture(m_backgroundFile));
    loadThumb();
    PositionToThumb();
    update();
}

void TATrackBar::loadThumb()
{
    m_thumb = LoadPicture(m_thumbFile);
    // When the thumb picture is missing, the previous size is kept, which is 10 by 20 at the
    // start.
    if (!m_thumb.isNull()) {
        m_thumbSize = m_thumb.size();
    }
}

void TATrackBar::mousePressEvent(QMouseEvent* event)
{
    // The signal fires for every button, even on a disabled bar.
    Q_EMIT OnMouseDown(event->button());
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && isEnabled()) {
        // A press on the thumb starts a drag; a press elsewhere on the bar jumps there at once.
        if (ThumbRect().contains(point)) {
            m_dragging = true;
        } else if (rect().contains(point)) {
            PointToPosition(point);
        }
    }
    event->accept();
}

void TATrackBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // While dragging, points outside the bar are ignored, so the thumb stays where it last was.
    if (m_dragging && rect().contains(point)) {
        PointToPosition(point);
    }
    event->accept();
}

void TATrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends a drag, whichever button it was.
    m_dragging = false;
    Q_EMIT OnMouseUp(event->button());
    event->accept();
}

void TATrackBar::resizeEvent(QResizeEvent* event)
{
    TAPictureControl::resizeEvent(event);
    // After a resize the thumb is placed for the new travel.
    PositionToThumb();
}
