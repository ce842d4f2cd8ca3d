// SPDX-License-Identifier: GPL-3.0-or-later
#include "TACustomImage.h"

#include "render/ui/ScenePaint.h"

#include <QPainter>

TACustomImage::TACustomImage(QWidget* parent)
    : TAPictureControl(parent)
{
    resize(kDefaultSize);
}

void TACustomImage::setPictureName(const QString& name)
{
    if (m_pictureName == name) {
        return;
    }
    m_pictureName = name;
    // The picture is loaded before ContentChanged, so an auto-sized element takes the new
    // picture's size before it repaints.
    loadPicture();
    ContentChanged();
}

void TACustomImage::setProportional(bool proportional)
{
    // Placement options only repaint; the element's size stays as it is.
    if (m_proportional != proportional) {
        m_proportional = proportional;
        update();
    }
}

void TACustomImage::setStretch(bool stretch)
{
    if (m_stretch != stretch) {
        m_stretch = stretch;
        update();
    }
}

void TACustomImage::setRotateAngle(int degrees)
{
    if (m_rotateAngle != degrees) {
        m_rotateAngle = degrees;
        update();
    }
}

void TACustomImage::setHorzMirror(bool mirror)
{
    if (m_horzMirror != mirror) {
        m_horzMirror = mirror;
        update();
    }
}

void TACustomImage::setVertMirror(bool mirror)
{
    if (m_vertMirror != mirror) {
        m_vertMirror = mirror;
        update();
    }
}

void TACustomImage::setFitMode(int mode)
{
    if (m_fitMode != mode) {
        m_fitMode = mode;
        update();
    }
}

// E.g. a 200 × 100 picture, proportional, auto fit, in a 100 × 100 client: it is wider than tall,
// so width goes first: w 100, h 100 × 100 / 200 = 50, giving (0, 25, 100, 50).
QRect TACustomImage::PlacePicture(QSize picture, QSize client, bool stretch, bool proportional, int fitMode)
{
    // Integer arithmetic: trunc(cw / (pw / ph)) is cw × ph div pw exactly,
    // without the off-by-one a floating ratio gives at whole results.
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    const qint64 cw = client.width();
    const qint64 ch = client.height();
    qint64 w = pw;
    qint64 h = ph;
    // Without stretch only an oversized proportional picture is scaled; anything else keeps its
    // own size and is centred, with negative offsets when larger than the client.
    if (stretch || (proportional && (pw > cw || ph > ch))) {
        // With a zero side, or without Proportional, the picture fills the whole client.
        if (proportional && pw > 0 && ph > 0) {
            auto fitWidth = [&] {
                w = cw;
                h = cw * ph / pw;
            };
            auto fitHeight = [&] {
                h = ch;
                w = pw * ch / ph;
            };
            if (fitMode == kFitWidth) {
                fitWidth();
            } else if (fitMode == kFitHeight) {
                fitHeight();
            } else if (ph < pw) {
                fitWidth();
                if (h > ch) {
                    fitHeight();
                }
            } else {
                fitHeight();
                if (w > cw) {
                    fitWidth();
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    return QRect(int((cw - w) / 2), int((ch - h) / 2), int(w), int(h));
}

QRect TACustomImage::PictureRect() const
{
    return PlacePicture(m_picture.size(), size(), m_stretch, m_proportional, m_fitMode);
}

void TACustomImage::ContentChanged()
{
    // A missing or empty picture leaves the size unchanged.
    if (autoSize() && !m_picture.isNull() && !m_picture.size().isEmpty()) {
        resize(m_picture.size());
    }
    update();
}

void TACustomImage::AdjustSize()
{
    ContentChanged();
}

void TACustomImage::Paint(QPainter& graphics)
{
    if (ScenePaint::ElementShown(*this) && userVisible()) {
        FillBackground(graphics);
        const QRect target = PictureRect();
        const QImage shown = m_picture.scaled(QRect(), target.size());
        if (!shown.isNull()) {
            graphics.save();
            const qreal w = width();
            const qreal h = height();
            // Rotation is about the element's centre, not the picture's.
            if (m_rotateAngle != 0) {
                graphics.translate(w / 2, h / 2);
                graphics.rotate(m_rotateAngle);
                graphics.translate(-w / 2, -h / 2);
            }
            // Each step is applied to the picture before the ones above it.
            if (m_horzMirror) {
                // Maps x to w − x, a mirror about the element's vertical centre line.
                graphics.translate(w, 0);
                graphics.scale(-1, 1);
            }
            if (m_vertMirror) {
                graphics.translate(0, h);
                graphics.scale(1, -1);
            }
            graphics.drawImage(target.topLeft(), shown);
            graphics.restore();
        }
    }
    // The base Paint runs whether or not this element is shown.
    TAPictureControl::Paint(graphics);
}

void TACustomImage::ReloadPictures()
{
    // Unlike setPictureName this skips ContentChanged, so an auto-sized element keeps its size
    // after a reload.
    loadPicture();
    update();
}

void TACustomImage::loadPicture()
{
    m_picture.setSource(LoadPicture(m_pictureName));
}
