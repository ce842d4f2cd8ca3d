// SPDX-License-Identifier: GPL-3.0-or-later
#include "TListPictureCache.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <memory>

namespace {

// Headers of this many files are remembered; they cost a few bytes each.
constexpr qsizetype kSizeEntries = 20000;
// The JPEG reader picks its smooth downscaler from this quality up.
constexpr int kSmoothQuality = 75;

// The key puts the size first, then the path, e.g. "200x150|C:/a.jpg", so the same file drawn at
// two cell sizes gives two separate entries.
QString fittedKey(const QString& path, QSize size)
{
    return QString::number(size.width()) % u'x' % QString::number(size.height()) % u'|' % path;
}

} // namespace

// The header cache counts entries (each insert costs 1, so up to 20000 files); the photo cache
// counts kilobytes, so 128 megabytes gives 131072, and zero or a negative value still gives 1024.
TListPictureCache::TListPictureCache(qsizetype megabytes)
    : m_sizes(kSizeEntries)
    , m_fitted(std::max<qsizetype>(1, megabytes) * 1024)
{
}

bool TListPictureCache::stampOf(const QString& path, TFileStamp& stamp)
{
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        return false;
    }
    stamp.modified = info.lastModified();
    stamp.bytes = info.size();
    return true;
}

QSize TListPictureCache::PictureSize(const QString& path)
{
    TFileStamp stamp;
    if (!stampOf(path, stamp)) {
        return {};
    }
    // A cached header counts only while the file's modification time and byte count both match; a
    // file rewritten in place is read again.
    if (const TSizeEntry* cached = m_sizes.object(path); cached && cached->stamp == stamp) {
        return cached->size;
    }
    QImageReader reader(path);
    auto entry = std::make_unique<TSizeEntry>();
    entry->stamp = stamp;
    // A file that exists but is no picture is stored with an invalid size as well, so its header
    // is not probed again on the next call.
    entry->size = reader.canRead() ? reader.size() : QSize();
    const QSize size = entry->size;
    m_sizes.insert(path, entry.release());
    return size;
}

QImage TListPictureCache::Fitted(const QString& path, QSize size)
{
    // An empty target size returns at once: no file check, no cache entry and no decode.
    if (size.isEmpty()) {
        return {};
    }
    TFileStamp stamp;
    if (!stampOf(path, stamp)) {
        return {};
    }
    const QString key = fittedKey(path, size);
    if (const TFittedEntry* cached = m_fitted.object(key); cached && cached->stamp == stamp) {
        return cached->image;
    }
    auto entry = std::make_unique<TFittedEntry>();
    entry->stamp = stamp;
    // A failed decode gives a null image that is cached like any other, so a broken photo is not
    // decoded again until its stamp changes.
    entry->image = decode(path, size);
    const QImage image = entry->image;
    // The cost is in whole kilobytes, rounded down with a floor of 1: a 100x100 RGB32 image (40000
    // bytes) costs 39, and a null image costs 1.
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    m_fitted.insert(key, entry.release(), cost);
    return image;
}

QImage TListPictureCache::decode(const QString& path, QSize size)
{
    // Counted before reading, so failed decodes are counted too.
    ++m_decodes;
    QImageReader reader(path);
    QImage image;
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // JPEG scales while decoding (DCT scaling, then a smooth pass): far
        // cheaper than decoding a full camera photo and shrinking it.
        reader.setScaledSize(size);
        reader.setQuality(kSmoothQuality);
        image = reader.read();
    } else {
        image = reader.read();
        if (!image.isNull() && image.size() != size) {
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (image.isNull()) {
        return {};
    }
    // The formats QPainter blits without converting.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

void TListPictureCache::clear()
{
    // The decode counter is not reset here.
    m_sizes.clear();
    m_fitted.clear();
}
