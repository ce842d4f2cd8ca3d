// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextTypes.h"

#include <QMetaType>
#include <QString>

// A font as the stored settings and templates describe it: face name, colour,
// style bits, and a height in pixels tied to a point size through the pixels
// per inch it was made for.
class TFont
{
    Q_GADGET
    // Templates store the style bits as a set of these names, bit 0 first.
    Q_CLASSINFO("Set:Style", "fsBold,fsItalic,fsUnderline,fsStrikeOut")
    Q_PROPERTY(int Charset READ charset WRITE setCharset)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(TextTypes::TFontPitch Pitch READ pitch WRITE setPitch)
    Q_PROPERTY(int Size READ size WRITE setSize STORED false)
    Q_PROPERTY(int Style READ style WRITE setStyle)

public:
    static constexpr int kDefaultPixelsPerInch = 96;
    static constexpr quint8 kDefaultCharset = 1;

    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }
    // Negative: character height (em) in pixels; positive: cell height.
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    // Points, derived from Height and PixelsPerInch.
    int size() const;
    void setSize(int points);
    int pixelsPerInch() const { return m_pixelsPerInch; }
    // Stored as is, without rescaling Height. A value below 1 is ignored:
    // it would divide by zero in size().
    void setPixelsPerInch(int ppi);
    TFontPitch pitch() const { return m_pitch; }
    void setPitch(TFontPitch pitch) { m_pitch = pitch; }
    int charset() const { return m_charset; }
    void setCharset(int charset) { m_charset = quint8(charset); }
    // Bits of TextTypes::TFontStyleBit.
    int style() const { return m_style; }
    void setStyle(int style) { m_style = quint8(style & 0x0F); }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    bool bold() const { return m_style & fsBold; }
    bool italic() const { return m_style & fsItalic; }
    bool underline() const { return m_style & fsUnderline; }
    bool strikeOut() const { return m_style & fsStrikeOut; }

    bool operator==(const TFont& other) const = default;

    // Windows MulDiv: a × b / c rounded half away from zero; -1 for c = 0.
    static int mulDiv(int a, int b, int c);

private:
    TColor m_color = 0;
    int m_height = -12;
    int m_pixelsPerInch = kDefaultPixelsPerInch;
    TFontPitch m_pitch = fpDefault;
    quint8 m_charset = kDefaultCharset;
    quint8 m_style = 0;
    QString m_name = QStringLiteral("宋体");
};
Q_DECLARE_METATYPE(TFont)
