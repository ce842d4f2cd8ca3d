// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>

// GIF writing through giflib: Qt reads GIF but has no writer. Colours are
// reduced to a 256-entry palette by giflib's median cut; pixels less than
// half opaque become the transparent colour.
namespace GifFile {

struct TFrame
{
    QImage image;
    // Shown this long before the next frame; 0 for a still picture.
    int delayMs = 0;
};

// Writes one frame or an animation (looping for ever) to the file, replacing
// it only once the whole file is written. All frames take the size of the
// first. False with the reason on failure.
bool write(const QList<TFrame>& frames, const QString& fileName, QString* error = nullptr);
bool write(const QImage& picture, const QString& fileName, QString* error = nullptr);

// The frames of a GIF file, composed as they are shown (an animation comes
// back frame by frame with its delays); empty when it cannot be read.
QList<TFrame> readFrames(const QString& fileName, QString* error = nullptr);

} // namespace GifFile
