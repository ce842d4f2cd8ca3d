// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFile.h"

#include "GifFile.h"
#include "core/Geometry.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace ImageFile {

// Saves pictures in the format that the file suffix names, and resizes picture files in place.
// writerFormat maps a lower-cased suffix to a writer name, or to an empty name when the suffix is
// unknown. SaveImageByExtension sends GIF to GifFile and every other format to QImageWriter
// through a QSaveFile, so a failed save leaves the old file intact. ResizePictureFile loads the
// file and works out the new size, either by percent or by fitting it into the box. It then paints
// each picture onto a transparent ARGB canvas of that size and writes back either all GIF frames
// or the single picture.
static QByteArray writerFormat(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == u"bmp") {
        return "bmp";
    }
    if (ext == u"jpg" || ext == u"jpeg") {
        return "jpg";
    }
    if (ext == u"png") {
        return "png";
    }
    if (ext == u"gif") {
        return "gif";
    }
    if (ext == u"tif" || ext == u"tiff") {
        return "tiff";
    }
    if (ext == u"ico") {
        return "ico";
    }
    if (ext == u"emf") {
        return "emf";
    }
    if (ext == u"wmf") {
        return "wmf";
    }
    return {};
}

bool SaveImageByExtension(const QImage& picture, const QString& fileName, QString* error)
{
    const QByteArray format = writerFormat(fileName);
    // GIF is tested before the supported-format check because it is written through giflib and not
    // through Qt.
    if (format == "gif") {
        return GifFile::write(picture, fileName, error);
    }
    // An unknown suffix gives an empty format. Names such as "emf" pass only if an installed
    // plugin lists them.
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        if (error) {
            *error = QStringLiteral("不支持保存为此图片格式：%1").arg(QFileInfo(fileName).suffix());
        }
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    QImageWriter writer(&file, format);
    writer.setQuality(100);
    if (!writer.write(picture)) {
        file.cancelWriting();
        if (error) {
            *error = writer.errorString();
        }
        return false;
    }
    // commit() would rename a file whose last buffered bytes did not fit.
    if (!file.flush() || !file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

bool ResizePictureFile(const QString& fileName, int boxWidth, int boxHeight, bool keepAspect, int percent,
                       QString* error)
{
    if (!QFileInfo::exists(fileName)) {
        return true;
    }
    // QImage loads only the first frame; the new size is worked out from it.
    QImage source(fileName);
    if (source.isNull()) {
        if (error) {
            *error = QStringLiteral("无法读取图片：%1").arg(fileName);
        }
        return false;
    }
    // An animated GIF keeps its animation: every frame is scaled.
    QList<GifFile::TFrame> frames;
    // Frames are read only for GIF. A GIF with one frame takes the single-picture path below.
    if (writerFormat(fileName) == "gif") {
        frames = GifFile::readFrames(fileName);
    }
    QSize size;
    if (percent != 0) {
        // 640 px at 150 percent gives 960. 3 px at 25 percent rounds 0.75 up to 1, while at 10
        // percent it rounds 0.3 to 0 and is rejected below.
        size = QSize(int(std::lround(source.width() * percent / 100.0)),
                     int(std::lround(source.height() * percent / 100.0)));
    } else {
        size = Geometry::FitRect(source.width(), source.height(), boxWidth, boxHeight, keepAspect).size();
    }
    // Catches tiny or negative percents and fitted sizes that come out empty.
    if (size.width() <= 0 || size.height() <= 0) {
        if (error) {
            *error = QStringLiteral("图片尺寸无效");
        }
        return false;
    }
    // Painting onto a cleared ARGB32 target keeps transparency; the picture is stretched to fill
    // the whole target.
    const auto scaled = [size](const QImage& picture) {
        QImage target(size, QImage::Format_ARGB32);
        target.fill(Qt::transparent);
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size), picture);
        p.end();
        return target;
    };
    if (frames.size() > 1) {
        for (GifFile::TFrame& frame : frames) {
            frame.image = scaled(frame.image);
        }
        // The frame delays read from the file are written back unchanged.
        return GifFile::write(frames, fileName, error);
    }
    return SaveImageByExtension(scaled(source), fileName, error);
}

} // namespace ImageFile
