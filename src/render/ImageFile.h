// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace ImageFile {

// Saves a picture with the writer that the file's extension names, quality
// 100; ".gif" through giflib. Formats no installed writer handles (".emf",
// ".wmf", and ".tif" without the TIFF plugin) are refused with an error text.
bool SaveImageByExtension(const QImage& picture, const QString& fileName, QString* error = nullptr);

// Scales a picture file in place: by percent when it is not 0, otherwise
// fitted into the box (keeping the aspect when asked); every frame of an
// animated GIF. A missing file is left
// alone and reported as success, as there is nothing to resize.
bool ResizePictureFile(const QString& fileName, int boxWidth, int boxHeight, bool keepAspect, int percent,
                       QString* error = nullptr);

} // namespace ImageFile
