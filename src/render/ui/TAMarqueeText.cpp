// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAMarqueeText.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A single process-wide QElapsedTimer, started on the first call, so the values count milliseconds
// since any marquee first asked. It is used only when no clock was injected.
qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock.elapsed();
}

} // namespace

// The lace's change callback routes every lace edit to ContentChanged. The precise kTickMs timer
// drives Tick, and the element starts at 300×60 with a border of 4.
TAMarqueeText::TAMarqueeText(QWidget* parent)
    : TAEffectText(parent)
    , m_lace([this](TNotifyClass*) { ContentChanged(); })
{
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &TAMarqueeText::Tick);
    setBorder(kDefaultBorder);
    resize(kDefaultWidth, kDefaultHeight);
}

// Stops the timer first so that no timeout reaches Tick while the element is being torn down.
TAMarqueeText::~TAMarqueeText()
{
    m_timer->stop();
}

// Only a real change re-prepares, because the strip's axis and the start position depend on the
// mode. The step is not re-capped here.
void TAMarqueeText::setRollMode(TRollMode mode)
{
    if (m_rollMode != mode) {
        m_rollMode = mode;
        ContentChanged();
    }
}

// 0 is stored as 1, so every pause lasts at least one whole second of elapsedSeconds().
void TAMarqueeText::setPageInterval(quint8 seconds)
{
    m_pageInterval = std::max<quint8>(1, seconds);
}

void TAMarqueeText::setStep(quint8 step)
{
    m_step = step;
    capStep();
}

// The cap depends on the roll mode in force when the step is set: shift-left is capped by the full
// width, shift-upward and sub-page-upward by the height, sub-page-left by 20, and the other modes
// by 255. The result is then clamped to 1..255. For example, step 200 at width 120 gives 120, and
// a width of 0 or a step of 0 gives 1.
void TAMarqueeText::capStep()
{
    int cap = 255;
    switch (m_rollMode) {
    case rdShiftLeft:
        cap = width();
        break;
    case rdShiftUpward:
    case rdSubPageUpward:
        cap = height();
        break;
    case rdSubPageLeft:
        cap = 20;
        break;
    default:
        break;
    }
    m_step = quint8(std::clamp<int>(std::min<int>(m_step, cap), 1, 255));
}

void TAMarqueeText::setMarqueeLace(const TMarqueeLace& lace)
{
    // The address check skips copying the lace onto itself. The phase always restarts at 0 so the
    // dashes begin from the frame's start.
    if (&lace != &m_lace) {
        m_lace.Assign(lace);
    }
    m_lacePhase = 0;
    ContentChanged();
}

void TAMarqueeText::setClock(TClock clock)
{
    m_clock = std::move(clock);
}

// An injected clock (set with setClock) replaces the shared monotonic one.
qint64 TAMarqueeText::now() const
{
    return m_clock ? m_clock() : monotonicMs();
}

int TAMarqueeText::elapsedSeconds() const
{
    // Whole seconds since the pause began, truncated: 2999 ms counts as 2.
    return int((now() - m_pauseStart) / 1000);
}

bool TAMarqueeText::shown() const
{
    // Both the widget's own Visible flag and the operator's UserVisible must be on.
    return elementVisible() && userVisible();
}

bool TAMarqueeText::ready() const
{
    // Not before it sits on a scene, nor while a template is being read
    // into it.
    return shown() && parentWidget() && !loading();
}

bool TAMarqueeText::canRun() const
{
    // The designer animates only the selected marquee.
    return ready() && isEnabled() && (!designMode() || selected());
}

bool TAMarqueeText::timerRunning() const
{
    return m_timer->isActive();
}

void TAMarqueeText::updateTimer()
{
    if (canRun()) {
        // The isActive check keeps a running timer from being restarted, which would push its next
        // tick back.
        if (!m_timer->isActive()) {
            m_timer->start();
        }
    } else {
        m_timer->stop();
    }
}

void TAMarqueeText::Prepare()
{
    // An element that is not ready keeps its previous strip and run state untouched.
    if (!ready()) {
        return;
    }
    // Cleared while rebuilding so that PaintTo and Tick see a half-built strip as not prepared.
    m_prepared = false;
    const int previousWidth = m_textWidth;
    const int previousHeight = m_textHeight;
    // The inner box is the size minus the border on both sides, never negative: 300×60 with border
    // 4 gives 292×52.
    m_innerWidth = std::max(0, width() - 2 * border());
    m_innerHeight = std::max(0, height() - 2 * border());

    m_stripFont = FittedFont();
    PrepareRenderer(nullptr, m_stripFont);
    TAFont& renderer = mutableRenderer();
    const QString text = GetCaption();
    quint32 flags = renderer.formatFlags();
    if (horizontal()) {
        // Horizontal text stays on one line; vertical text wraps into
        // columns of the inner height.
        const bool oneLine = direction() == fdHorizontal;
        flags = oneLine ? (flags | ffNoWrap) : (flags & ~quint32(ffNoWrap));
        renderer.setFormatFlags(flags);
        // Only wrapping vertical text passes the inner height as a limit; the across extent is
        // then forced to the inner height.
        const QSize measured = renderer.MeasureText(this, text, m_stripFont, 0, oneLine ? 0 : m_innerHeight);
        m_textWidth = measured.width();
        m_textHeight = m_innerHeight;
        m_nextStop = m_innerWidth;
        // Position = inner width puts the text's first pixel at the window's leading edge. That is
        // where the back-and-forth mode always starts, and where any mode starts on the first
        // preparation if the measured extent changed.
        if (m_rollMode == rdLeftRight
            || (m_firstPreparation && (m_textWidth != previousWidth || m_textHeight != previousHeight))) {
            m_position = m_innerWidth;
        }
    } else {
        const bool oneColumn = direction() == fdVertical;
        flags = oneColumn ? (flags | ffNoWrap) : (flags & ~quint32(ffNoWrap));
        renderer.setFormatFlags(flags);
        const QSize measured = renderer.MeasureText(this, text, m_stripFont, oneColumn ? 0 : m_innerWidth, 0);
        m_textWidth = m_innerWidth;
        m_textHeight = measured.height();
        m_nextStop = m_innerHeight;
        if (m_rollMode == rdUpDown
            || (m_firstPreparation && (m_textWidth != previousWidth || m_textHeight != previousHeight))) {
            m_position = m_innerHeight;
        }
    }
    m_preparedText = text;
    layoutTiles();
    ++m_stripRenders;

    m_prepared = true;
    // A new strip always restarts unpaused, moving forward, with the pause clock reset to now.
    m_paused = false;
    m_pauseStart = now();
    m_forward = true;
    // The first text shown starts in view; later changes at run time keep
    // the position. An element made before its caption was set has not
    // shown anything yet.
    if (!designMode() && !text.isEmpty()) {
        m_firstPreparation = false;
    }
}

// Cuts the text length into kTileLength pieces. For example, a length of 10000 gives tiles at 0
// (4096), 4096 (4096) and 8192 (1808). Empty text or a zero extent leaves no tiles, so paintStrip
// draws nothing.
void TAMarqueeText::layoutTiles()
{
    m_tiles.clear();
    m_keptTileBytes = 0;
    const int length = horizontal() ? m_textWidth : m_textHeight;
    const int across = horizontal() ? m_textHeight : m_textWidth;
    if (m_preparedText.isEmpty() || length <= 0 || across <= 0) {
        return;
    }
    for (int start = 0; start < length; start += kTileLength) {
        m_tiles.append(TTile{start, std::min(kTileLength, length - start), QImage()});
    }
    // A strip that fits the budget is rendered now, whole.
    if (qint64(length) * across * 4 <= kMaxStripBytes) {
        for (int i = 0; i < m_tiles.size(); ++i) {
            tileImage(i);
        }
    }
}

// Returns a reference into m_tiles; it stays valid until the next layoutTiles clears the list.
const QImage& TAMarqueeText::tileImage(int index)
{
    TTile& tile = m_tiles[index];
    if (!tile.image.isNull()) {
        return tile.image;
    }
    const bool alongX = horizontal();
    const QSize size = alongX ? QSize(tile.length, m_textHeight) : QSize(m_textWidth, tile.length);
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (m_keptTileBytes + bytes > kMaxStripBytes) {
        // Over budget: forget the other tiles, the window needs two at most.
        for (TTile& other : m_tiles) {
            other.image = QImage();
        }
        // After the reset only the tile about to be made counts against the budget.
        m_keptTileBytes = 0;
    }
    tile.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // If allocation fails, the null image is returned and nothing is counted; paintStrip skips
    // null tiles.
    if (tile.image.isNull()) {
        return tile.image;
    }
    tile.image.fill(Qt::transparent);
    // The texts keep the screen's size in points.
    tile.image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    tile.image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    m_keptTileBytes += bytes;
    QPainter painter(&tile.image);
    if (alongX) {
        // Shifting by the tile's start makes drawing the whole text at (0, 0) land only this
        // tile's slice in the image.
        painter.translate(-tile.start, 0);
    } else {
        painter.translate(0, -tile.start);
    }
    renderer().DrawText(painter, m_preparedText, 0, 0, m_textWidth, m_textHeight, m_stripFont);
    return tile.image;
}

// Prepares and re-checks the timer only when ready, but always schedules a repaint.
void TAMarqueeText::ContentChanged()
{
    if (ready()) {
        Prepare();
        updateTimer();
    }
    update();
}

void TAMarqueeText::setUserVisible(bool visible)
{
    TAEffectText::setUserVisible(visible);
    // Prepare is a no-op once the element is hidden because ready() then fails; updateTimer then
    // stops the timer, since shown() is false.
    Prepare();
    if (!visible) {
        DestroyOverlay();
    }
    updateTimer();
}

void TAMarqueeText::Loaded()
{
    // Runs the base first; ContentChanged then builds the strip as soon as ready() holds.
    TAEffectText::Loaded();
    ContentChanged();
}

// Each tick first brings the strip up to date, creates the overlay on first use, and paints the
// current frame. Only then does it advance the lace and the position, so each paint shows the
// state left by the previous tick.
void TAMarqueeText::Tick()
{
    if (!ready()) {
        return;
    }
    // A placeholder caption ("{中奖名单}") changes with the draw.
    if (!m_prepared || GetCaption() != m_preparedText) {
        Prepare();
    }
    if (!overlayActive()) {
        CreateOverlay();
    }
    PaintOverlay();

    // The phase grows by 1 / lace width per tick (0.5 for width 2) and wraps at the perimeter, 2 ×
    // (300 + 60) = 720 for the default size.
    m_lacePhase += 1.0 / m_lace.width();
    if (m_lacePhase >= 2.0 * (width() + height())) {
        m_lacePhase = 0;
    }
    // With no text only the lace moves, and the position is held at 0.
    if (m_preparedText.isEmpty()) {
        m_position = 0;
        return;
    }
    const int iw = m_innerWidth;
    const int ih = m_innerHeight;
    const int tw = m_textWidth;
    const int th = m_textHeight;
    switch (m_rollMode) {
    // The position runs from 0 to text + inner and then wraps. With inner 292 and text 500, the
    // text enters from the far edge at 0 and has fully left at 792, where it wraps to 0.
    case rdShiftLeft:
        m_position += m_step;
        if (m_position >= tw + iw) {
            m_position = 0;
        }
        break;
    case rdShiftUpward:
        m_position += m_step;
        if (m_position >= th + ih) {
            m_position = 0;
        }
        break;
    case rdSubPageLeft:
    case rdSubPageUpward: {
        const bool alongX = m_rollMode == rdSubPageLeft;
        const int page = alongX ? iw : ih;
        const int text = alongX ? tw : th;
        // Text running across the scroll axis moves a line or column at a
        // time and goes slower.
        const bool crossText = alongX ? direction() == fdVertical : direction() == fdHorizontal;
        // Text running across the axis advances one step per tick; text running along the axis
        // advances five steps per tick.
        const int s = crossText ? m_step : 5 * m_step;
        if (m_paused) {
            if (elapsedSeconds() >= m_pageInterval) {
                m_paused = false;
            }
            return;
        }
        m_position += s;
        // A pause is tested after the move, so it starts at the first position past the stop. With
        // page 292, text 1000 and s = 5, pauses come near 292, 584, 876 and 1168, none at or past
        // 1000 + 175 = 1175, and the position wraps at 1292.
        if (m_position >= text + page) {
            m_position = 0;
            m_nextStop = page;
        } else if (page > 0 && m_position >= (m_nextStop / page) * page
                   && m_position < text + int(std::lround(kLastPageShare * page))) {
            m_nextStop += page;
            m_pauseStart = now();
            m_paused = true;
        }
        break;
    }
    // The position swings between min(text, page) and max(text, page), that is, between the text's
    // start at the leading edge and its end at the trailing edge. It reverses and rests once it
    // overshoots by up to one step. With text shorter than the page (100 against 292), it starts
    // at 292, so the first forward step passes hi and turns at once.
    case rdLeftRight:
    case rdUpDown: {
        if (m_paused) {
            if (elapsedSeconds() >= m_pageInterval) {
                m_paused = false;
            }
            return;
        }
        m_position += m_forward ? m_step : -m_step;
        const int text = m_rollMode == rdLeftRight ? tw : th;
        const int page = m_rollMode == rdLeftRight ? iw : ih;
        const int lo = std::min(text, page);
        const int hi = std::max(text, page);
        if (m_position < lo || m_position > hi) {
            m_forward = !m_forward;
            m_pauseStart = now();
            m_paused = true;
        }
        break;
    }
    }
}

void TAMarqueeText::PaintTo(QPainter& graphics)
{
    // Nothing is drawn before the first Prepare; afterwards the lace is painted even when there is
    // no text.
    if (!m_prepared) {
        return;
    }
    if (!m_preparedText.isEmpty()) {
        paintStrip(graphics);
    }
    paintLace(graphics);
}

// The window [P, P + page) is clipped to the text range [page, page + text). With page 292 and
// text 500, P = 0 draws nothing, while P = 400 draws text offsets 108..400 at the border. Only
// overlapping tiles are touched, so long strips render lazily.
void TAMarqueeText::paintStrip(QPainter& graphics)
{
    // The window [P, P + inner) of the strip; the text sits at
    // [inner, inner + text) in strip coordinates.
    const bool alongX = horizontal();
    const int page = alongX ? m_innerWidth : m_innerHeight;
    const int textLength = alongX ? m_textWidth : m_textHeight;
    const int from = std::max(m_position, page);
    const int to = std::min(m_position + page, page + textLength);
    if (from >= to) {
        return;
    }
    const int b = border();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const TTile& tile = m_tiles.at(i);
        const int tileFrom = page + tile.start;
        const int tileTo = tileFrom + tile.length;
        const int a = std::max(from, tileFrom);
        const int z = std::min(to, tileTo);
        if (a >= z) {
            continue;
        }
        const QImage& image = tileImage(i);
        if (image.isNull()) {
            continue;
        }
        // The overlap's offset from the window start becomes the drawing offset inside the border.
        const int at = b + (a - m_position);
        if (alongX) {
            graphics.drawImage(QPoint(at, b), image, QRect(a - tileFrom, 0, z - a, m_textHeight));
        } else {
            graphics.drawImage(QPoint(b, at), image, QRect(0, a - tileFrom, m_textWidth, z - a));
        }
    }
}

void TAMarqueeText::paintLace(QPainter& graphics)
{
    if (m_lace.laceStyle() == lsNone) {
        return;
    }
    // In design mode the lace frame is inset by 2 pixels on each side; at run time it covers the
    // whole element.
    const QRect frame = designMode() ? QRect(2, 2, width() - 4, height() - 4) : QRect(0, 0, width(), height());
    m_lacePainter.Paint(graphics, m_lace, frame, m_lacePhase);
}

bool TAMarqueeText::blank() const
{
    // The winner marquee's "{中奖名单}" is empty before the first winner: a
    // bare lace and band across the idle screen would look like a fault.
    // The designer still shows the element so that it can be picked.
    if (designMode()) {
        return false;
    }
    // Once prepared, the prepared text decides; before that, the live caption does.
    return m_prepared ? m_preparedText.isEmpty() : GetCaption().isEmpty();
}

// Order matters: cached background, then the window and lace, then the base, which draws the
// design-mode decoration over them.
void TAMarqueeText::Paint(QPainter& graphics)
{
    if (shown() && !blank()) {
        m_background.Paint(graphics, *this);
        if (designMode()) {
            // Design-mode paints re-evaluate canRun, which depends on the selection.
            updateTimer();
        }
        PaintTo(graphics);
    }
    TAEffectText::Paint(graphics);
}

void TAMarqueeText::paintEvent(QPaintEvent* event)
{
    // Overlay mode at run time skips the base paint, and with it the decoration.
    if (!overlayActive() || designMode()) {
        TAEffectText::paintEvent(event);
        return;
    }
    // Running: the cached background and the current window over the
    // scene's own background, nothing else.
    QPainter painter(this);
    if (shown() && !blank()) {
        m_background.Paint(painter, *this);
        PaintTo(painter);
    }
}

void TAMarqueeText::resizeEvent(QResizeEvent* event)
{
    TAEffectText::resizeEvent(event);
    // Re-prepares for the new inner size. The overlay rectangle no longer matches, so it is
    // dropped and the next Tick makes a new one.
    ContentChanged();
    DestroyOverlay();
}

void TAMarqueeText::moveEvent(QMoveEvent* event)
{
    TAEffectText::moveEvent(event);
    // The overlay covers the old place, so it is dropped and recreated on the next Tick.
    DestroyOverlay();
}

void TAMarqueeText::showEvent(QShowEvent* event)
{
    TAEffectText::showEvent(event);
    // Showing may make ready() true, so this prepares the strip and starts the timer.
    ContentChanged();
}

void TAMarqueeText::hideEvent(QHideEvent* event)
{
    TAEffectText::hideEvent(event);
    // Only when the element itself is hidden, not when its window is.
    if (isHidden()) {
        DestroyOverlay();
        m_timer->stop();
    }
}

void TAMarqueeText::changeEvent(QEvent* event)
{
    TAEffectText::changeEvent(event);
    // Enabling or disabling changes canRun, so the timer is re-checked and the still frame
    // repainted.
    if (event->type() == QEvent::EnabledChange) {
        updateTimer();
        update();
    }
}
