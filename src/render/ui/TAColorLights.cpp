// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAColorLights.h"

#include "render/TAFont.h"
#include "render/ui/LightBoard.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

constexpr TColor kBlack = 0;

} // namespace

// Style changes, including edits through the non-const lightStyle(), all land in ContentChanged.
// tmRandom is seeded once from the global generator unless setRandomSeed reseeds it.
TAColorLights::TAColorLights(QWidget* parent)
    : TATextControl(parent)
    , m_colorItems(TColorItems::Defaults())
    , m_lightStyle([this](TNotifyClass*) { ContentChanged(); })
    , m_random(QRandomGenerator::global()->generate())
{
    m_lightStyle.setHost(this);
    m_timer = new QTimer(this);
    m_timer->setInterval(m_transInterval);
    connect(m_timer, &QTimer::timeout, this, &TAColorLights::Step);
    setBorder(kDefaultBorder);
    setFillColor(kBlack);
    setGradualStyle(gsVerCenter);
    resize(kDefaultSize, kDefaultSize);
}

TAColorLights::~TAColorLights()
{
    m_timer->stop();
    m_lightStyle.setHost(nullptr);
}

void TAColorLights::setCols(quint8 cols)
{
    // A zero count becomes 1. A value equal to the current one, or one that would push rows × cols
    // past LightBoard::kMaxLamps, is dropped without notice, and the old count stays.
    const int value = std::max<int>(1, cols);
    if (value == m_cols || value * m_rows > LightBoard::kMaxLamps) {
        return;
    }
    m_cols = quint8(value);
    ContentChanged();
}

void TAColorLights::setRows(quint8 rows)
{
    const int value = std::max<int>(1, rows);
    if (value == m_rows || value * m_cols > LightBoard::kMaxLamps) {
        return;
    }
    m_rows = quint8(value);
    ContentChanged();
}

void TAColorLights::setRowSpacing(int spacing)
{
    if (m_rowSpacing != spacing) {
        m_rowSpacing = spacing;
        ContentChanged();
    }
}

void TAColorLights::setColSpacing(int spacing)
{
    if (m_colSpacing != spacing) {
        m_colSpacing = spacing;
        ContentChanged();
    }
}

void TAColorLights::setColorItems(const TColorItems& items)
{
    // The address check only skips a self-copy; ContentChanged runs either way, so passing the
    // current items back forces a re-render.
    if (&items != &m_colorItems) {
        m_colorItems = items;
    }
    ContentChanged();
}

void TAColorLights::setLightStyle(const TLightStyle& style)
{
    if (&style != &m_lightStyle) {
        m_lightStyle.Assign(style);
    }
    ContentChanged();
}

void TAColorLights::setTransInterval(int interval)
{
    // Values below kMinInterval are raised, e.g. 50 becomes 100. The timer takes the new interval
    // in updateTimer, which ContentChanged reaches only when ready().
    interval = std::max(kMinInterval, interval);
    if (m_transInterval != interval) {
        m_transInterval = interval;
        ContentChanged();
    }
}

void TAColorLights::setOnlyDisplayFrame(bool frameOnly)
{
    if (m_onlyDisplayFrame != frameOnly) {
        m_onlyDisplayFrame = frameOnly;
        ContentChanged();
    }
}

void TAColorLights::setLightFontName(const QString& name)
{
    TFont font = textFont();
    font.setName(name);
    setTextFont(font);
}

void TAColorLights::setLightFontStyle(int style)
{
    TFont font = textFont();
    font.setStyle(style);
    setTextFont(font);
}

QString TAColorLights::LightText() const
{
    const QString text = GetCaption();
    return text.isEmpty() ? LightBoard::DefaultText() : text;
}

int TAColorLights::EffectiveCols() const
{
    const TLightShape shape = m_lightStyle.lightShape();
    // Length counts code points (toUcs4), so a surrogate pair is one character; shapes other than
    // static text pass 0.
    const int length = shape == lsStaticText ? int(LightText().toUcs4().size()) : 0;
    return LightBoard::EffectiveCols(shape, m_cols, m_rows, length);
}

int TAColorLights::ItemIndexAt(int r, int c)
{
    const int count = m_colorItems.Count();
    if (count == 0) {
        return -1;
    }
    // A fresh draw per call: each Render reshuffles random colours, including renders from
    // ContentChanged, not only timer steps.
    if (m_transformMode == tmRandom) {
        return int(m_random.bounded(quint32(count)));
    }
    const int k = LightBoard::ColorOffset(m_transformMode, r, c, EffectiveCols(), m_rows);
    // Other modes shift each lamp's offset by the phase, e.g. phase 3, offset 5 and four colours
    // give (3 + 5) % 4 = 0.
    return (m_phase + k) % count;
}

bool TAColorLights::shown() const
{
    return elementVisible() && userVisible();
}

bool TAColorLights::ready() const
{
    return shown() && parentWidget() && !loading();
}

bool TAColorLights::canRun() const
{
    // The designer animates only the selected board.
    return ready() && isEnabled() && (!designMode() || selected());
}

bool TAColorLights::timerRunning() const
{
    return m_timer->isActive();
}

void TAColorLights::updateTimer()
{
    // The interval is pushed on every call so a changed TransInterval reaches a running timer;
    // isActive is checked so start() isn't repeated.
    m_timer->setInterval(m_transInterval);
    if (canRun()) {
        if (!m_timer->isActive()) {
            m_timer->start();
        }
    } else {
        m_timer->stop();
    }
}

void TAColorLights::Render()
{
    ++m_renders;
    // The image is reallocated only on a size change; a zero-size widget gives a null image and
    // the call ends with no lamps.
    if (m_board.size() != size()) {
        m_board = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    }
    m_lampCount = 0;
    m_lampItems.clear();
    if (m_board.isNull()) {
        return;
    }
    m_board.fill(Qt::transparent);
    // An empty palette (the colour editor allows one) shows no lamps.
    if (m_colorItems.isEmpty()) {
        return;
    }
    const TLightShape shape = m_lightStyle.lightShape();
    const bool textShape = shape == lsStaticText || shape == lsDynamicText;
    const QList<uint> text = textShape ? LightText().toUcs4() : QList<uint>();
    const int length = int(text.size());
    const int boardCols = EffectiveCols();
    const int rows = m_rows;
    // Scroll wrap: once the counter passes the text's end it restarts at -(rows × m_cols), e.g. 4
    // × 4 lamps and 10 characters turn 10 into -16.
    if (shape == lsDynamicText && m_counter >= length) {
        m_counter = -(rows * m_cols);
    }

    const QRectF first = LightBoard::Cell(0, 0, boardCols, rows, size(), border(), m_rowSpacing, m_colSpacing);
    TLampSprites::TLook look;
    look.shape = shape;
    look.cell = first.size();
    look.brightness = m_lightStyle.brightness();
    look.outLineAlpha = m_lightStyle.outLineAlpha();
    look.borderLineAlpha = m_lightStyle.borderLineAlpha();
    if (textShape) {
        look.font = TAFont::toQFont(textFont());
    }
    look.palette = m_colorItems.Items();
    m_sprites.setLook(look);

    QPainter painter(&m_board);
    m_lampItems.reserve(rows * boardCols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < boardCols; ++c) {
            if (m_onlyDisplayFrame && !(r == 0 || c == 0 || r == rows - 1 || c == boardCols - 1)) {
                m_lampItems.append(-1);
                continue;
            }
            char32_t character = 0;
            if (textShape) {
                // CharacterIndex is 1-based; 0 means no character at this lamp, and the lamp is
                // recorded as -1.
                const int b = LightBoard::CharacterIndex(shape, r, c, boardCols, rows, boardCols, length, m_counter);
                if (b == 0) {
                    m_lampItems.append(-1);
                    continue;
                }
                character = char32_t(text.at(b - 1));
            }
            const int item = ItemIndexAt(r, c);
            m_lampItems.append(item);
            ++m_lampCount;
            const TLampSprite& sprite = m_sprites.sprite(item, character);
            if (sprite.image.isNull()) {
                continue;
            }
            const QRectF cell = LightBoard::Cell(r, c, boardCols, rows, size(), border(), m_rowSpacing, m_colSpacing);
            const QPoint at(int(std::lround(cell.x())), int(std::lround(cell.y())));
            painter.drawImage(at + sprite.offset, sprite.image);
        }
    }
}

void TAColorLights::Step()
{
    // When not ready the step does nothing at all, so neither the phase nor the scroll counter
    // advances.
    if (!ready()) {
        return;
    }
    // The overlay is created on demand; resize, move and hide destroy it, and the next step builds
    // it again.
    if (!overlayActive()) {
        CreateOverlay();
    }
    Render();
    PaintOverlay();
    if (!m_reverseTrans) {
        // Forward steps count down, wrapping 0 to 255; reverse steps count up, with 253 going to
        // 254 and 254 going to 0.
        m_phase = m_phase == 0 ? kPhases - 1 : m_phase - 1;
    } else {
        m_phase = m_phase + 1 >= kPhases - 1 ? 0 : m_phase + 1;
    }
    if (m_lightStyle.lightShape() == lsDynamicText) {
        ++m_counter;
    }
}

void TAColorLights::ContentChanged()
{
    // When not ready only a repaint is queued; PaintTo renders lazily if the board is missing or
    // the wrong size.
    if (ready()) {
        updateTimer();
        Render();
        if (overlayActive()) {
            PaintOverlay();
        }
    }
    update();
}

void TAColorLights::PaintTo(QPainter& graphics)
{
    // Otherwise the last rendered image is drawn as it is, so a plain repaint neither advances nor
    // reshuffles the pattern.
    if (m_board.isNull() || m_board.size() != size()) {
        Render();
    }
    graphics.drawImage(QPoint(0, 0), m_board);
}

void TAColorLights::setUserVisible(bool visible)
{
    TATextControl::setUserVisible(visible);
    // Once hidden this way ready() is false, so ContentChanged skips updateTimer, and any Step
    // that fires returns at its first check.
    if (!visible) {
        DestroyOverlay();
    }
    ContentChanged();
}

void TAColorLights::Loaded()
{
    TATextControl::Loaded();
    ContentChanged();
}

void TAColorLights::Paint(QPainter& graphics)
{
    if (shown()) {
        m_background.Paint(graphics, *this);
        if (designMode()) {
            // In the designer each paint rechecks canRun, so selecting or deselecting a board
            // starts or stops it on its next repaint.
            updateTimer();
        }
        PaintTo(graphics);
    }
    TATextControl::Paint(graphics);
}

void TAColorLights::paintEvent(QPaintEvent* event)
{
    // With a live overlay outside the designer, the base paint path is bypassed and only the
    // background and board are drawn.
    if (!overlayActive() || designMode()) {
        TATextControl::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (shown()) {
        m_background.Paint(painter, *this);
        PaintTo(painter);
    }
}

void TAColorLights::resizeEvent(QResizeEvent* event)
{
    TATextControl::resizeEvent(event);
    ContentChanged();
    DestroyOverlay();
}

void TAColorLights::moveEvent(QMoveEvent* event)
{
    TATextControl::moveEvent(event);
    DestroyOverlay();
}

void TAColorLights::showEvent(QShowEvent* event)
{
    TATextControl::showEvent(event);
    ContentChanged();
}

void TAColorLights::hideEvent(QHideEvent* event)
{
    TATextControl::hideEvent(event);
    // isHidden is true only when this widget itself was hidden; a hide caused by an ancestor keeps
    // the overlay and the timer.
    if (isHidden()) {
        DestroyOverlay();
        m_timer->stop();
    }
}

void TAColorLights::changeEvent(QEvent* event)
{
    TATextControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        updateTimer();
        update();
    }
}
