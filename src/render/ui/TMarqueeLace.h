// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TNotifyClass.h"
#include "render/TextTypes.h"
#include "render/ui/AnimationTypes.h"

#include <QList>

// The running dashed border of a marquee text. Every setter notifies, even
// when the value stays: the marquee re-renders on each change.
class TMarqueeLace : public TNotifyClass
{
    Q_GADGET
    Q_PROPERTY(AnimationTypes::TLaceStyle LaceStyle READ laceStyle WRITE setLaceStyle)
    Q_PROPERTY(quint8 Width READ width WRITE setWidth)
    Q_PROPERTY(TColor BeginColor READ beginColor WRITE setBeginColor)
    Q_PROPERTY(TColor EndColor READ endColor WRITE setEndColor)
    Q_PROPERTY(quint8 Alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(AnimationTypes::TGradualMode GradualMode READ gradualMode WRITE setGradualMode)
    Q_PROPERTY(quint8 GraduaWidth READ graduaWidth WRITE setGraduaWidth)

public:
    static constexpr quint8 kMaxWidth = 20;

    explicit TMarqueeLace(TNotifyEvent onChange = {});
    TMarqueeLace(const TMarqueeLace& other) = default;
    TMarqueeLace& operator=(const TMarqueeLace& other);

    bool Assign(const TNotifyClass& source, QString* error = nullptr) override;
    const char* className() const override;
    bool operator==(const TMarqueeLace& other) const;

    // Dash, gap, dash, gap, ... in units of the pen width; empty for lsNone.
    static QList<qreal> DashPattern(TLaceStyle style);

    TLaceStyle laceStyle() const { return m_laceStyle; }
    void setLaceStyle(TLaceStyle style);
    // Pen width in pixels, 1..20 (0 stores 1, above 20 stores 20).
    quint8 width() const { return m_width; }
    void setWidth(quint8 width);
    TColor beginColor() const { return m_beginColor; }
    void setBeginColor(TColor color);
    TColor endColor() const { return m_endColor; }
    void setEndColor(TColor color);
    // Opacity of both colours, percent.
    quint8 alpha() const { return m_alpha; }
    void setAlpha(quint8 alpha);
    TGradualMode gradualMode() const { return m_gradualMode; }
    void setGradualMode(TGradualMode mode);
    // Length in pixels of one gradient period.
    quint8 graduaWidth() const { return m_graduaWidth; }
    void setGraduaWidth(quint8 width);

private:
    TLaceStyle m_laceStyle = lsStyle1;
    quint8 m_width = 1;
    TColor m_beginColor = 0xFFFFFF;
    TColor m_endColor = 0xFFFFFF;
    quint8 m_alpha = 100;
    TGradualMode m_gradualMode = gmHorizontal;
    quint8 m_graduaWidth = 10;
};
Q_DECLARE_METATYPE(TMarqueeLace)
