// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// Candidate photos for the display list, decoded straight to the size they
// are drawn at. A rolling tick shows the same photos at the same cell size
// again and again, so each (file, size) is decoded once and then only
// blitted; a file changed on disk is read again. Photos that do not load are
// remembered too, so a broken file is not retried on every tick.
class TListPictureCache
{
public:
    // Decoded photos are capped by memory; the oldest go first.
    static constexpr qsizetype kDefaultMegabytes = 128;

    explicit TListPictureCache(qsizetype megabytes = kDefaultMegabytes);

    // The picture's size from its file header (no decoding); invalid when
    // the file is missing or is no picture.
    QSize PictureSize(const QString& path);
    // The picture scaled to exactly size with a smooth filter; null when the
    // file is missing or does not load.
    QImage Fitted(const QString& path, QSize size);

    // How many times a file was decoded (tests and benchmarks watch it).
    int decodeCount() const { return m_decodes; }
    void clear();

private:
    struct TFileStamp
    {
        QDateTime modified;
        qint64 bytes = -1;
        bool operator==(const TFileStamp&) const = default;
    };
    struct TSizeEntry
    {
        TFileStamp stamp;
        QSize size;
    };
    struct TFittedEntry
    {
        TFileStamp stamp;
        QImage image; // null: the file did not load
    };
    // Stamp of an existing file; false when there is none.
    static bool stampOf(const QString& path, TFileStamp& stamp);
    QImage decode(const QString& path, QSize size);

    QCache<QString, TSizeEntry> m_sizes;
    QCache<QString, TFittedEntry> m_fitted;
    int m_decodes = 0;
};
