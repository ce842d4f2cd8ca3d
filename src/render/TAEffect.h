// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TAAGradual.h"
#include "TAAOutline.h"
#include "TAAShadow.h"
#include "TNotifyClass.h"

// The effect set of one text: shadow, gradient, outline, opacity, rotation
// and mirroring. Its sub-effects forward their changes to its own OnChange.
class TAEffect : public TNotifyClass
{
    // Holds a text's effect set as one value. The seven properties make it readable and writable
    // by name, and Q_DECLARE_METATYPE lets it travel in a QVariant. The non-const sub-effect
    // accessors allow edits in place; those edits still notify because each sub-effect's callback
    // forwards to this object. Copying rewires the callbacks, so a copy never reports to its
    // source.
    Q_GADGET
    Q_PROPERTY(TAAShadow Shadow READ shadow WRITE setShadow)
    Q_PROPERTY(TAAGradual Gradual READ gradual WRITE setGradual)
    Q_PROPERTY(TAAOutline Outline READ outline WRITE setOutline)
    Q_PROPERTY(quint8 Alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(qint16 Angle READ angle WRITE setAngle)
    Q_PROPERTY(bool HorzMirror READ horzMirror WRITE setHorzMirror)
    Q_PROPERTY(bool VertMirror READ vertMirror WRITE setVertMirror)

public:
    explicit TAEffect(TNotifyEvent onChange = {});
    TAEffect(const TAEffect& other);
    TAEffect& operator=(const TAEffect& other);

    bool Assign(const TNotifyClass& source, QString* error = nullptr) override;
    const char* className() const override;
    bool operator==(const TAEffect& other) const;

    const TAAShadow& shadow() const { return m_shadow; }
    // Setters called through this reference notify this TAEffect through the forwarded callback.
    TAAShadow& shadow() { return m_shadow; }
    void setShadow(const TAAShadow& shadow);
    const TAAGradual& gradual() const { return m_gradual; }
    TAAGradual& gradual() { return m_gradual; }
    void setGradual(const TAAGradual& gradual);
    const TAAOutline& outline() const { return m_outline; }
    TAAOutline& outline() { return m_outline; }
    void setOutline(const TAAOutline& outline);

    quint8 alpha() const { return m_alpha; }
    void setAlpha(quint8 alpha);
    // Clockwise degrees, -360..360.
    qint16 angle() const { return m_angle; }
    void setAngle(qint16 angle);
    bool horzMirror() const { return m_horzMirror; }
    void setHorzMirror(bool mirror);
    bool vertMirror() const { return m_vertMirror; }
    void setVertMirror(bool mirror);

private:
    // Must run after every construction; it replaces the callbacks of all three sub-effects.
    void wireSubEffects();

    TAAShadow m_shadow;
    TAAGradual m_gradual;
    TAAOutline m_outline;
    quint8 m_alpha = 100;
    qint16 m_angle = 0;
    bool m_horzMirror = false;
    bool m_vertMirror = false;
};
Q_DECLARE_METATYPE(TAEffect)
