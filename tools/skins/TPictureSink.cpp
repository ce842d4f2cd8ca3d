// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPictureSink.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

// Resolving the folder once here means every later save builds an absolute path, even if the
// working directory changes afterwards.
TPictureSink::TPictureSink(const QString& appFolder)
    : m_root(QDir(appFolder).absolutePath())
{
}

void TPictureSink::save(const QString& relativePath, const QImage& image)
{
    const QString path = m_root + u'/' + relativePath;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_errors << QStringLiteral("cannot create the folder of %1").arg(path);
        return;
    }
    // Only the extension picks the format: anything not ending in ".jpg", including ".jpeg", is
    // written as PNG.
    const bool jpeg = relativePath.endsWith(u".jpg", Qt::CaseInsensitive);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_errors << QStringLiteral("%1: %2").arg(path, file.errorString());
        return;
    }
    QImageWriter writer(&file, jpeg ? "jpg" : "png");
    if (jpeg) {
        writer.setQuality(92);
        writer.setOptimizedWrite(true);
    }
    // JPEG cannot store alpha, so it gets opaque RGB32; PNG keeps the alpha channel in ARGB32.
    const QImage out =
        jpeg ? image.convertToFormat(QImage::Format_RGB32) : image.convertToFormat(QImage::Format_ARGB32);
    // Commit runs only after a successful write; an uncommitted QSaveFile leaves any existing file
    // at the path untouched.
    if (!writer.write(out) || !file.commit()) {
        m_errors << QStringLiteral("%1: %2").arg(path, writer.errorString());
        return;
    }
    ++m_written;
}
