// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TNotifyClass.h"
#include "render/ui/AnimationTypes.h"

#include <QString>

// Where a light style bound to its board reads and writes the board's
// caption and font (the light board implements it).
class ILightTextHost
{
public:
    virtual ~ILightTextHost();
    virtual QString lightCaption() const = 0;
    virtual void setLightCaption(const QString& caption) = 0;
    virtual QString lightFontName() const = 0;
    virtual void setLightFontName(const QString& name) = 0;
    virtual int lightFontStyle() const = 0;
    virtual void setLightFontStyle(int style) = 0;
};

// The lamps' appearance on a light board. Caption, FontName and Style are the
// board's own caption and font, reached through the style so the board
// stores them with it; a copy holds their values itself.
class TLightStyle : public TNotifyClass
{
    Q_GADGET
    Q_CLASSINFO("Set:Style", "fsBold,fsItalic,fsUnderline,fsStrikeOut")
    Q_PROPERTY(AnimationTypes::TLightShape LightShape READ lightShape WRITE setLightShape)
    Q_PROPERTY(quint8 Brightness READ brightness WRITE setBrightness)
    Q_PROPERTY(quint8 OutLineAlpha READ outLineAlpha WRITE setOutLineAlpha)
    Q_PROPERTY(quint8 BorderLineAlpha READ borderLineAlpha WRITE setBorderLineAlpha)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString FontName READ fontName WRITE setFontName)
    Q_PROPERTY(int Style READ style WRITE setStyle)

public:
    explicit TLightStyle(TNotifyEvent onChange = {});
    TLightStyle(const TLightStyle& other);
    TLightStyle& operator=(const TLightStyle& other);

    bool Assign(const TNotifyClass& source, QString* error = nullptr) override;
    const char* className() const override;
    bool operator==(const TLightStyle& other) const;

    // Binds the style to its board (nullptr: holds the values itself).
    void setHost(ILightTextHost* host) { m_host = host; }

    TLightShape lightShape() const { return m_lightShape; }
    void setLightShape(TLightShape shape);
    // Share of the glow that is solid colour, percent, at most 100.
    quint8 brightness() const { return m_brightness; }
    void setBrightness(quint8 brightness);
    // Percent; 0 draws no lamp outline.
    quint8 outLineAlpha() const { return m_outLineAlpha; }
    void setOutLineAlpha(quint8 alpha);
    // Percent; 0 draws no cell frame.
    quint8 borderLineAlpha() const { return m_borderLineAlpha; }
    void setBorderLineAlpha(quint8 alpha);
    QString caption() const;
    void setCaption(const QString& caption);
    QString fontName() const;
    void setFontName(const QString& name);
    // Font style bits (TextTypes::TFontStyleBit).
    int style() const;
    void setStyle(int style);

private:
    TLightShape m_lightShape = lsRectangle;
    quint8 m_brightness = 30;
    quint8 m_outLineAlpha = 50;
    quint8 m_borderLineAlpha = 0;
    QString m_caption;
    QString m_fontName;
    int m_style = 0;
    ILightTextHost* m_host = nullptr;
};
Q_DECLARE_METATYPE(TLightStyle)
