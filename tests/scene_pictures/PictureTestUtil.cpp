// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureTestUtil.h"

#include "TestConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace PictureTest {

QImage quadrants(int width, int height, QColor tl, QColor tr, QColor bl, QColor br)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Halves round down, so the right and bottom quadrants take any odd pixel: a width of 5 gives
    // a left part of 2 and a right part of 3.
    const int hw = width / 2;
    const int hh = height / 2;
    // The image is never filled first; the four rectangles together cover every pixel, so no unset
    // pixel is left.
    painter.fillRect(QRect(0, 0, hw, hh), tl);
    painter.fillRect(QRect(hw, 0, width - hw, hh), tr);
    painter.fillRect(QRect(0, hh, hw, height - hh), bl);
    painter.fillRect(QRect(hw, hh, width - hw, height - hh), br);
    return image;
}

QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QString save(const QImage& picture, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    picture.save(path, "PNG");
    return path;
}

QColor colorAt(const QImage& image, int x, int y)
{
    // At alpha 255 unpremultiplying changes nothing, so opaque pixels of a straight ARGB32 image
    // come back as they are.
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

bool sameColor(QColor a, QColor b, int tolerance)
{
    // Every channel, alpha included, must lie within the tolerance, both ends inclusive: 253
    // against 255 passes at the default of 2.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

QRect inkBox(const QImage& image, int minAlpha)
{
    // A default QRect is null, and uniting it with the first 1 × 1 rectangle gives just that
    // pixel; with no pixel above minAlpha the result stays empty, which callers test with isEmpty.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Strictly greater, so minAlpha 0 counts any pixel that is not fully transparent.
            if (qAlpha(image.pixel(x, y)) > minAlpha) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QPoint mostOpaque(const QImage& image)
{
    QPoint best(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Strict comparison keeps the first pixel in row-by-row order on ties; an image that
            // is transparent everywhere returns (0, 0).
            if (qAlpha(image.pixel(x, y)) > qAlpha(image.pixel(best))) {
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(at);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has handled the event by the time this
    // returns.
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

void press(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button);
}

void move(QWidget* widget, QPoint at, Qt::MouseButtons buttons)
{
    // A move carries no button of its own, only the set still held.
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

void release(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    // After a release no button is held any more, hence NoButton as the held set.
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void enter(QWidget* widget)
{
    const QPointF at(1, 1);
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

QString runFolder()
{
    const QString folder = QString::fromUtf8(CORVALA_RUN_DIR);
    // Returns an empty string unless Skins/Default exists, so tests can skip instead of failing.
    return QDir(folder).exists(QStringLiteral("Skins/Default")) ? folder : QString();
}

} // namespace PictureTest
