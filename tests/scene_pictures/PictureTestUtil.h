// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace PictureTest {

// A picture split into four solid quadrants (top-left, top-right,
// bottom-left, bottom-right).
QImage quadrants(int width, int height, QColor tl, QColor tr, QColor bl, QColor br);
QImage solid(int width, int height, QColor color);
// Saves the picture as PNG into the folder and returns its path.
QString save(const QImage& picture, const QString& folder, const QString& name);

// Straight colour of a pixel of a premultiplied image.
QColor colorAt(const QImage& image, int x, int y);
bool sameColor(QColor a, QColor b, int tolerance = 2);
// Bounding box of pixels whose alpha exceeds minAlpha.
QRect inkBox(const QImage& image, int minAlpha = 40);
// The first of the most opaque pixels.
QPoint mostOpaque(const QImage& image);

// Mouse input straight to the element, without a window on screen.
void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void move(QWidget* widget, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton);
void release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void enter(QWidget* widget);
void leave(QWidget* widget);

// The shipped run folder, empty when it has not been built.
QString runFolder();

} // namespace PictureTest
