// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/AnimationTypes.h"
#include "render/ui/TATextControl.h"
#include "render/ui/TCachedBackground.h"
#include "render/ui/TColorItems.h"
#include "render/ui/TLampSprites.h"
#include "render/ui/TLightStyle.h"

#include <QImage>
#include <QRandomGenerator>

class QTimer;

// A decorative light board: a grid of lamps (shapes or the characters of a
// text), each glowing in a palette colour, with a colour pattern that moves
// one step per interval in one of eleven ways. Each distinct lamp is
// rendered once and blitted, so a step costs blits, not gradient fills.
//
// The step timer repaints only this element's rectangle. In the designer
// only the selected board moves.
class TAColorLights
    : public TATextControl
    , private ILightTextHost
{
    Q_OBJECT
    Q_PROPERTY(quint8 Cols READ cols WRITE setCols)
    Q_PROPERTY(quint8 Rows READ rows WRITE setRows)
    Q_PROPERTY(int RowSpacing READ rowSpacing WRITE setRowSpacing)
    Q_PROPERTY(int ColSpacing READ colSpacing WRITE setColSpacing)
    Q_PROPERTY(TColorItems ColorItems READ colorItems WRITE setColorItems)
    Q_PROPERTY(TLightStyle LightStyle READ lightStyle WRITE setLightStyle)
    Q_PROPERTY(AnimationTypes::TTransformMode TransformMode READ transformMode WRITE setTransformMode)
    Q_PROPERTY(bool ReverseTrans READ reverseTrans WRITE setReverseTrans)
    Q_PROPERTY(int TransInterval READ transInterval WRITE setTransInterval)
    Q_PROPERTY(bool OnlyDisplayFrame READ onlyDisplayFrame WRITE setOnlyDisplayFrame)
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "Cols,Rows,RowSpacing,ColSpacing,ColorItems,LightStyle,TransformMode,ReverseTrans,TransInterval,"
                "OnlyDisplayFrame,Border,FillColor,StratAlpha,EndAlpha,GradualStyle,UserVisible,VisibleCondition,"
                "Locked")

public:
    static constexpr int kDefaultSize = 120;
    static constexpr quint8 kDefaultBorder = 4;
    static constexpr int kMinInterval = 100;
    static constexpr int kPhases = 256;

    Q_INVOKABLE explicit TAColorLights(QWidget* parent = nullptr);
    ~TAColorLights() override;

    // 1..255; a change that would make Rows × Cols exceed 1000 is ignored.
    quint8 cols() const { return m_cols; }
    void setCols(quint8 cols);
    quint8 rows() const { return m_rows; }
    void setRows(quint8 rows);
    int rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(int spacing);
    int colSpacing() const { return m_colSpacing; }
    void setColSpacing(int spacing);
    const TColorItems& colorItems() const { return m_colorItems; }
    void setColorItems(const TColorItems& items);
    const TLightStyle& lightStyle() const { return m_lightStyle; }
    // Edited in place: its changes reach the board.
    TLightStyle& lightStyle() { return m_lightStyle; }
    void setLightStyle(const TLightStyle& style);
    // Both take effect at the next step.
    TTransformMode transformMode() const { return m_transformMode; }
    void setTransformMode(TTransformMode mode) { m_transformMode = mode; }
    bool reverseTrans() const { return m_reverseTrans; }
    void setReverseTrans(bool reverse) { m_reverseTrans = reverse; }
    // Milliseconds per step, at least 100.
    int transInterval() const { return m_transInterval; }
    void setTransInterval(int interval);
    bool onlyDisplayFrame() const { return m_onlyDisplayFrame; }
    void setOnlyDisplayFrame(bool frameOnly);

    // Draws the whole board into the board image.
    void Render();
    // One timer step: show the board, then move the pattern on.
    void Step();
    void ContentChanged() override;
    void PaintTo(QPainter& graphics) override;
    void setUserVisible(bool visible) override;
    void Loaded() override;

    // The shown text of the text shapes and the columns drawn.
    QString LightText() const;
    int EffectiveCols() const;
    // The palette index of a lamp at the current phase (-1: no palette);
    // tmRandom draws a fresh one.
    int ItemIndexAt(int r, int c);

    // Run state (tests, benchmarks).
    int phase() const { return m_phase; }
    int dynamicCounter() const { return m_counter; }
    bool timerRunning() const;
    const QImage& board() const { return m_board; }
    // Lamps drawn by the last Render(), and the palette index of each in
    // row-major order (-1 for a lamp not drawn).
    int lampCount() const { return m_lampCount; }
    const QList<int>& lampItems() const { return m_lampItems; }
    int renderCount() const { return m_renders; }
    const TLampSprites& sprites() const { return m_sprites; }
    // Seeds tmRandom (tests).
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

protected:
    void Paint(QPainter& graphics) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ILightTextHost
    QString lightCaption() const override { return caption(); }
    void setLightCaption(const QString& caption) override { setCaption(caption); }
    QString lightFontName() const override { return textFont().name(); }
    void setLightFontName(const QString& name) override;
    int lightFontStyle() const override { return textFont().style(); }
    void setLightFontStyle(int style) override;

    bool shown() const;
    bool ready() const;
    bool canRun() const;
    void updateTimer();

    quint8 m_cols = 4;
    quint8 m_rows = 4;
    int m_rowSpacing = 5;
    int m_colSpacing = 5;
    TColorItems m_colorItems;
    TLightStyle m_lightStyle;
    TTransformMode m_transformMode = tmLeftRight;
    bool m_reverseTrans = false;
    int m_transInterval = 300;
    bool m_onlyDisplayFrame = false;

    QTimer* m_timer = nullptr;
    QImage m_board;
    int m_phase = 0;
    int m_counter = 0;
    int m_lampCount = 0;
    QList<int> m_lampItems;
    int m_renders = 0;
    TLampSprites m_sprites;
    TCachedBackground m_background;
    QRandomGenerator m_random;
};
