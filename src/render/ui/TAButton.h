// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TAFont.h"
#include "render/TFont.h"
#include "render/ui/TAPictureControl.h"
#include "render/ui/TScaledPicture.h"

#include <QRect>

// A picture button with a normal, a hover and a down look, each a picture
// file or a cell (source rectangle) of one, and a centred caption.
class TAButton : public TAPictureControl
{
    Q_OBJECT
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "Font,UserVisible,Locked")
    Q_PROPERTY(TFont Font READ textFont WRITE setTextFont)
    Q_PROPERTY(QString Text READ text WRITE setText STORED false)
    Q_PROPERTY(QString NormalFile READ normalFile WRITE setNormalFile STORED false)
    Q_PROPERTY(QString DownFile READ downFile WRITE setDownFile STORED false)
    Q_PROPERTY(QString HoverFile READ hoverFile WRITE setHoverFile STORED false)
    Q_PROPERTY(QRect NormalRect READ normalRect WRITE setNormalRect STORED false)
    Q_PROPERTY(QRect DownRect READ downRect WRITE setDownRect STORED false)
    Q_PROPERTY(QRect HoverRect READ hoverRect WRITE setHoverRect STORED false)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch STORED false)
    Q_PROPERTY(bool HotTrack READ hotTrack WRITE setHotTrack STORED false)
    Q_PROPERTY(TButtonState State READ state WRITE setState STORED false)

public:
    enum TButtonState : int { bsUp = 0, bsPressed = 1, bsDisabled = 2 };
    Q_ENUM(TButtonState)

    enum TFace : int { bfNormal, bfDown, bfHover };

    static constexpr QSize kDefaultSize{23, 23};
    // The caption is never taller than this share of the button.
    static constexpr double kTextHeightShare = 0.6;

    Q_INVOKABLE explicit TAButton(QWidget* parent = nullptr);

    // A cell given as (left, top, right, bottom), right and bottom exclusive.
    static QRect Cell(int left, int top, int right, int bottom);

    const TFont& textFont() const { return m_font; }
    void setTextFont(const TFont& font);
    QString text() const { return m_text; }
    void setText(const QString& text);

    // Picture files of the three looks; each is loaded when set. Without a
    // down or hover file those looks use the normal picture.
    QString normalFile() const { return m_files[bfNormal]; }
    void setNormalFile(const QString& file) { setFaceFile(bfNormal, file); }
    QString downFile() const { return m_files[bfDown]; }
    void setDownFile(const QString& file) { setFaceFile(bfDown, file); }
    QString hoverFile() const { return m_files[bfHover]; }
    void setHoverFile(const QString& file) { setFaceFile(bfHover, file); }
    // Source rectangles; an empty one (right and bottom 0) means the whole
    // picture.
    QRect normalRect() const { return m_rects[bfNormal]; }
    void setNormalRect(const QRect& rect) { setFaceRect(bfNormal, rect); }
    QRect downRect() const { return m_rects[bfDown]; }
    void setDownRect(const QRect& rect) { setFaceRect(bfDown, rect); }
    QRect hoverRect() const { return m_rects[bfHover]; }
    void setHoverRect(const QRect& rect) { setFaceRect(bfHover, rect); }
    void setFaceFile(TFace face, const QString& file);
    void setFaceRect(TFace face, const QRect& rect);
    const QImage& facePicture(TFace face) const { return m_pictures[face].source(); }

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool hotTrack() const { return m_hotTrack; }
    void setHotTrack(bool hotTrack);
    TButtonState state() const { return m_state; }
    void setState(TButtonState state);

    // The look the button shows now, as Paint picks it.
    TFace CurrentFace() const;
    // The caption's font as drawn: grey when disabled, capped in height.
    TFont CaptionFont() const;

Q_SIGNALS:
    // A left click that started and ended on the shown button.
    void OnClick();

protected:
    void Paint(QPainter& graphics) override;
    void ReloadPictures() override;
    void MouseOverChanged() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool pressedLook() const;

    TFont m_font;
    QString m_text;
    QString m_files[3];
    QRect m_rects[3];
    TScaledPicture m_pictures[3];
    bool m_stretch = true;
    bool m_hotTrack = true;
    TButtonState m_state = bsUp;
    // Whether the pointer is over the button; follows the pointer also
    // while a press holds the mouse, when no enter or leave arrives.
    bool m_pointerInside = false;
    TAFont m_renderer;
};
