// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/AnimationTypes.h"
#include "render/ui/TColorItem.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSizeF>

// One lamp rendered: blitted with its top-left at the cell's whole-pixel
// top-left plus offset.
struct TLampSprite
{
    QImage image;
    QPoint offset;
};

// The lamps of a light board, each distinct lamp (shape, size, palette
// colour, glow, character) rendered once. A glow is a path gradient: the
// colour runs along rays from the lamp's centre to its outline, so a board
// step is a few hundred blits instead of as many gradient fills.
class TLampSprites
{
public:
    // Everything a lamp's pixels depend on besides its colour and character.
    struct TLook
    {
        TLightShape shape = lsRectangle;
        QSizeF cell;
        quint8 brightness = 30;
        quint8 outLineAlpha = 50;
        quint8 borderLineAlpha = 0;
        QFont font;
        QList<TColorItem> palette;
        bool operator==(const TLook&) const = default;
    };

    // Forgets the sprites when the look changed.
    void setLook(const TLook& look);
    const TLook& look() const { return m_look; }
    // The lamp of palette item itemIndex showing character (0 for shapes).
    const TLampSprite& sprite(int itemIndex, char32_t character);
    // Sprites rendered since the start (tests, benchmarks).
    int renderCount() const { return m_renders; }
    int size() const { return int(m_sprites.size()); }

    // Renders one lamp of the look.
    static TLampSprite Render(const TLook& look, const TColorItem& item, const QString& character);

private:
    TLook m_look;
    QHash<quint64, TLampSprite> m_sprites;
    int m_renders = 0;
};
