// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TAPictureControl.h"
#include "render/ui/TScaledPicture.h"

#include <QRect>
#include <QSize>

// A picture element: one picture file placed in the element at its own size,
// stretched, or fitted keeping its proportions, optionally turned and
// mirrored about the element's centre.
class TACustomImage : public TAPictureControl
{
    Q_OBJECT
    Q_PROPERTY(QString PictureName READ pictureName WRITE setPictureName)
    Q_PROPERTY(bool Proportional READ proportional WRITE setProportional)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
    Q_PROPERTY(int RotateAngle READ rotateAngle WRITE setRotateAngle)
    Q_PROPERTY(bool HorzMirror READ horzMirror WRITE setHorzMirror)
    Q_PROPERTY(bool VertMirror READ vertMirror WRITE setVertMirror)
    Q_PROPERTY(int FitMode READ fitMode WRITE setFitMode STORED false)

public:
    static constexpr QSize kDefaultSize{105, 105};
    // Fit modes of a proportional picture.
    static constexpr int kFitAuto = 0;
    static constexpr int kFitWidth = 1;
    static constexpr int kFitHeight = 2;

    explicit TACustomImage(QWidget* parent = nullptr);

    QString pictureName() const { return m_pictureName; }
    // A different name loads the picture and runs ContentChanged.
    void setPictureName(const QString& name);
    bool proportional() const { return m_proportional; }
    void setProportional(bool proportional);
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    int rotateAngle() const { return m_rotateAngle; }
    void setRotateAngle(int degrees);
    bool horzMirror() const { return m_horzMirror; }
    void setHorzMirror(bool mirror);
    bool vertMirror() const { return m_vertMirror; }
    void setVertMirror(bool mirror);
    int fitMode() const { return m_fitMode; }
    void setFitMode(int mode);

    // The loaded picture (null when the file is missing).
    const QImage& picture() const { return m_picture.source(); }
    // Where the picture lands in the element now.
    QRect PictureRect() const;
    // The placement rule: a picture of the given size in a client area.
    static QRect PlacePicture(QSize picture, QSize client, bool stretch, bool proportional, int fitMode);

    void ContentChanged() override;
    void AdjustSize() override;

    // Scalings held for the current picture (for tests and benchmarks).
    int cachedScalings() const { return m_picture.cachedCount(); }

protected:
    void Paint(QPainter& graphics) override;
    void ReloadPictures() override;

private:
    void loadPicture();

    QString m_pictureName;
    TScaledPicture m_picture;
    bool m_stretch = false;
    bool m_proportional = false;
    int m_fitMode = kFitAuto;
    int m_rotateAngle = 0;
    bool m_horzMirror = false;
    bool m_vertMirror = false;
};
