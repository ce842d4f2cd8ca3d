// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TAPictureControl.h"
#include "render/ui/TScaledPicture.h"

#include <QRect>
#include <QSize>

// A picture slider: a background picture stretched over the bar and a thumb
// picture that moves between Min and Max, horizontally or vertically (Max at
// the top). Horizontal bars can add ten tick marks or a level band.
class TATrackBar : public TAPictureControl
{
    Q_OBJECT
    Q_PROPERTY(bool Vertical READ vertical WRITE setVertical)
    Q_PROPERTY(QString BackgroundFile READ backgroundFile WRITE setBackgroundFile)
    Q_PROPERTY(QString ThumbFile READ thumbFile WRITE setThumbFile)
    Q_PROPERTY(int Min READ min WRITE setMin)
    Q_PROPERTY(int Max READ max WRITE setMax)
    Q_PROPERTY(int Position READ position WRITE setPosition)
    Q_PROPERTY(int Style READ style WRITE setStyle)
    Q_PROPERTY(quint8 TrackHeight READ trackHeight WRITE setTrackHeight)

public:
    static constexpr QSize kDefaultThumbSize{10, 20};
    static constexpr int kStylePlain = 0;
    static constexpr int kStyleTicks = 1;
    static constexpr int kStyleLevel = 2;
    static constexpr int kTickCount = 10;
    // The level band shows solid whenever the thumb's left is a multiple of this.
    static constexpr int kLevelSolidStep = 30;

    Q_INVOKABLE explicit TATrackBar(QWidget* parent = nullptr);

    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    QString backgroundFile() const { return m_backgroundFile; }
    void setBackgroundFile(const QString& file);
    QString thumbFile() const { return m_thumbFile; }
    // The thumb takes the picture's size.
    void setThumbFile(const QString& file);

    int min() const { return m_min; }
    // Accepted only when at most Max.
    void setMin(int min);
    int max() const { return m_max; }
    // Accepted only when at least Min.
    void setMax(int max);
    int position() const { return m_position; }
    // The same value again does nothing. Any other value is kept within
    // Min..Max, moves the thumb and fires OnChange, even when keeping it in
    // range leaves the position where it was.
    void setPosition(int position);
    int style() const { return m_style; }
    void setStyle(int style);
    quint8 trackHeight() const { return m_trackHeight; }
    void setTrackHeight(quint8 height);

    QSize thumbSize() const { return m_thumbSize; }
    // The thumb's left (horizontal) or top (vertical) in pixels.
    int thumbOffset() const;
    QRect ThumbRect() const;
    bool dragging() const { return m_dragging; }

    // Moves the thumb to the position; nothing when Min >= Max.
    void PositionToThumb();
    // Moves the thumb under a point of the bar and takes the position there.
    void PointToPosition(const QPoint& point);

Q_SIGNALS:
    void OnChange();
    // Any button, before the bar reacts (the player stops seeking meanwhile).
    void OnMouseDown(Qt::MouseButton button);
    void OnMouseUp(Qt::MouseButton button);

protected:
    void Paint(QPainter& graphics) override;
    void ReloadPictures() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadThumb();
    int travel() const;
    // The thumb's place for the position at the current size.
    int placeThumb() const;
    // A widget that is not shown gets its resize event only when shown;
    // until then the thumb follows the size here.
    void followSize() const;

    bool m_vertical = false;
    QString m_backgroundFile;
    QString m_thumbFile;
    TScaledPicture m_background;
    QImage m_thumb;
    QSize m_thumbSize = kDefaultThumbSize;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_style = kStylePlain;
    quint8 m_trackHeight = 10;
    mutable int m_thumbOffset = 0;
    mutable QSize m_laidOutSize;
    bool m_dragging = false;
};
