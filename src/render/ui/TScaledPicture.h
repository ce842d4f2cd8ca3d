// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// One decoded picture with its last few scalings, so that painting never
// rescales: an element scales a picture once per size it is shown at.
class TScaledPicture
{
public:
    static constexpr int kMaxScalings = 4;
    // Older scalings of large pictures (a full-screen background) are let go
    // beyond this many bytes; the newest one always stays.
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    const QImage& source() const { return m_source; }
    void setSource(const QImage& source);
    bool isNull() const { return m_source.isNull(); }
    QSize size() const { return m_source.size(); }

    // The part of the source (a null part: all of it) at the given size.
    // A part reaching beyond the source is transparent there.
    QImage scaled(const QRect& part, const QSize& size) const;
    // How many scalings are held now (for tests and benchmarks).
    int cachedCount() const { return int(m_scalings.size()); }

private:
    struct TScaling
    {
        QRect part;
        QSize size;
        QImage image;
    };

    QImage m_source;
    mutable QList<TScaling> m_scalings;
};
