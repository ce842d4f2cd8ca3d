// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TAGraphicControl.h"

#include <QImage>
#include <QString>

#include <functional>

// Base of the elements that show picture files: the hue shift applied to
// every picture they load, and the loading rule that finds a picture of a
// template copied from another computer in the template folder.
class TAPictureControl : public TAGraphicControl
{
    Q_OBJECT
    Q_PROPERTY(quint8 Hue READ hue WRITE setHue STORED false)

public:
    explicit TAPictureControl(QWidget* parent = nullptr);

    quint8 hue() const { return m_hue; }
    // Stores the shift, then each element reloads its pictures and repaints.
    void setHue(quint8 hue);

    // The folder tried when a picture file is missing (the program's
    // Template/ folder unless set). The scene sets it from the data module;
    // tests point it at a folder of their own. Empty restores the default.
    static void SetTemplateFolder(const QString& folder);
    static QString TemplateFolder();

    // The file itself, or the file of the same name in the template folder
    // when it is missing; empty when neither exists.
    static QString ResolvePictureFile(const QString& fileName);
    // The picture decoded and hue-shifted by this element's hue; a null
    // image (which draws nothing) when no file is found or it is no picture.
    QImage LoadPicture(const QString& fileName) const;

protected:
    // Hue changed: load the pictures again and repaint.
    virtual void ReloadPictures();

private:
    quint8 m_hue = 0;
};
