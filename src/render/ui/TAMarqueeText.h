// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/AnimationTypes.h"
#include "render/ui/TAEffectText.h"
#include "render/ui/TCachedBackground.h"
#include "render/ui/TLacePainter.h"
#include "render/ui/TMarqueeLace.h"

#include <QImage>
#include <QList>

#include <functional>

class QTimer;

// Scrolling text: the caption is rendered once with the effect font into an
// off-screen strip, and every 10 ms tick shows the next window of it. The
// strip is blank (one inner width), text, blank (one inner width) along the
// scroll axis; only the text part is kept in memory, in tiles, and a paint
// copies just the visible window. Modes: continuous, page by page with
// pauses, back and forth with a rest at each end. An optional lace of
// running dashes frames the element.
//
// The ticks repaint only this element's rectangle. In the designer only the
// selected marquee moves; the others show their current frame still.
class TAMarqueeText : public TAEffectText
{
    Q_OBJECT
    Q_PROPERTY(AnimationTypes::TRollMode RollMode READ rollMode WRITE setRollMode)
    Q_PROPERTY(quint8 PageInterval READ pageInterval WRITE setPageInterval)
    Q_PROPERTY(quint8 Step READ step WRITE setStep)
    Q_PROPERTY(TMarqueeLace MarqueeLace READ marqueeLace WRITE setMarqueeLace)
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "Caption,Font,Effect,RollMode,PageInterval,Step,MarqueeLace,Direction,Alignment,Layout,"
                "FillColor,StratAlpha,EndAlpha,GradualStyle,Border,UserVisible,VisibleCondition,Locked")

public:
    static constexpr int kDefaultWidth = 300;
    static constexpr int kDefaultHeight = 60;
    static constexpr quint8 kDefaultBorder = 4;
    static constexpr int kTickMs = 10;
    // Page modes stop pausing once less than this share of a page is left.
    static constexpr qreal kLastPageShare = 0.6;
    // Longest side of one strip tile, pixels.
    static constexpr int kTileLength = 4096;
    // Strips up to this size stay rendered whole; longer ones (a long
    // winner list) keep only the tiles in view.
    static constexpr qint64 kMaxStripBytes = 64 * 1024 * 1024;

    // Milliseconds from any fixed start; the pauses are measured with it.
    using TClock = std::function<qint64()>;

    Q_INVOKABLE explicit TAMarqueeText(QWidget* parent = nullptr);
    ~TAMarqueeText() override;

    TRollMode rollMode() const { return m_rollMode; }
    void setRollMode(TRollMode mode);
    // Seconds of rest at each page or end point; 0 stores 1.
    quint8 pageInterval() const { return m_pageInterval; }
    void setPageInterval(quint8 seconds);
    // Pixels per tick, capped by the mode when set.
    quint8 step() const { return m_step; }
    void setStep(quint8 step);
    const TMarqueeLace& marqueeLace() const { return m_lace; }
    TMarqueeLace& marqueeLace() { return m_lace; }
    void setMarqueeLace(const TMarqueeLace& lace);

    void setClock(TClock clock);

    // Renders the strip for the current caption, font, effect and size.
    void Prepare();
    void ContentChanged() override;
    // One timer tick: the lace moves one pixel, the text by its mode.
    void Tick();
    // The current window of the strip and the lace.
    void PaintTo(QPainter& graphics) override;
    void setUserVisible(bool visible) override;
    void Loaded() override;

    // Run state (tests, benchmarks).
    bool prepared() const { return m_prepared; }
    bool timerRunning() const;
    int position() const { return m_position; }
    int nextStop() const { return m_nextStop; }
    bool paused() const { return m_paused; }
    bool forward() const { return m_forward; }
    qreal lacePhase() const { return m_lacePhase; }
    QSize textExtent() const { return {m_textWidth, m_textHeight}; }
    QSize innerSize() const { return {m_innerWidth, m_innerHeight}; }
    int stripRenderCount() const { return m_stripRenders; }
    // How often the lace's line and dash images were made.
    int laceBuildCount() const { return m_lacePainter.buildCount(); }

protected:
    void Paint(QPainter& graphics) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TTile
    {
        int start = 0; // offset along the scroll axis within the text
        int length = 0;
        QImage image; // null until rendered
    };
    bool horizontal() const { return IsHorizontalRollMode(m_rollMode); }
    bool shown() const;
    // Nothing to show: no text outside the designer. Draws nothing at all.
    bool blank() const;
    bool ready() const;
    bool canRun() const;
    void updateTimer();
    void layoutTiles();
    // The tile's pixels, rendered on first use; long strips keep only a few.
    const QImage& tileImage(int index);
    void paintStrip(QPainter& graphics);
    void paintLace(QPainter& graphics);
    qint64 now() const;
    int elapsedSeconds() const;
    void capStep();

    TRollMode m_rollMode = rdShiftLeft;
    quint8 m_pageInterval = 3;
    quint8 m_step = 1;
    TMarqueeLace m_lace;

    QTimer* m_timer = nullptr;
    TClock m_clock;
    QList<TTile> m_tiles;
    QString m_preparedText;
    TFont m_stripFont;
    qint64 m_keptTileBytes = 0;
    int m_innerWidth = 0;
    int m_innerHeight = 0;
    int m_textWidth = 0;
    int m_textHeight = 0;
    int m_position = 0;
    int m_nextStop = 0;
    bool m_forward = true;
    bool m_paused = false;
    qint64 m_pauseStart = 0;
    qreal m_lacePhase = 0;
    bool m_prepared = false;
    bool m_firstPreparation = true;
    int m_stripRenders = 0;
    TLacePainter m_lacePainter;
    TCachedBackground m_background;
};
