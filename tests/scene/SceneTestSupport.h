// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace SceneTest {

// Points the elements' picture lookup at the build's run folder. False (and
// the reason) when the shipped pictures are not there.
bool UseRunFolderPictures(QString* why);
QString SystemPicture(const QString& name);
QString SkinPicture(const QString& name);

// Bounding box of the pixels whose alpha exceeds minAlpha.
QRect InkBox(const QImage& image, int minAlpha = 40, const QRect& within = {});
// Straight (not premultiplied) colour of a pixel.
QColor ColorAt(const QImage& image, int x, int y);
bool FullyTransparent(const QImage& image);

} // namespace SceneTest
