// SPDX-License-Identifier: GPL-3.0-or-later
#include "TScaledPicture.h"

void TScaledPicture::setSource(const QImage& source)
{
    m_source = source;
    // Scalings of the old source no longer match it, so they are dropped with it.
    m_scalings.clear();
}

QImage TScaledPicture::scaled(const QRect& part, const QSize& size) const
{
    if (m_source.isNull() || size.isEmpty()) {
        return {};
    }
    const QRect whole = m_source.rect();
    const QRect from = part.isNull() ? whole : part;
    // Asking for the whole source at its own size returns the source itself and adds nothing to
    // the cache.
    if (from == whole && size == whole.size()) {
        return m_source;
    }
    for (qsizetype i = 0; i < m_scalings.size(); ++i) {
        if (m_scalings[i].part == from && m_scalings[i].size == size) {
            // Most recent first, so the oldest scaling is the one dropped.
            if (i > 0) {
                m_scalings.move(i, 0);
            }
            return m_scalings.first().image;
        }
    }
    QImage piece = from == whole ? m_source : m_source.copy(from);
    if (piece.size() != size) {
        piece = piece.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The new scaling goes first; the loop below keeps the newest entry even when it alone exceeds
    // kMaxBytes (i > 0), then cuts at the fifth entry (i = 4) or at the first entry that pushes
    // the running total over the limit.
    m_scalings.prepend({from, size, piece});
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < m_scalings.size(); ++i) {
        bytes += m_scalings[i].image.sizeInBytes();
        if (i > 0 && (i >= kMaxScalings || bytes > kMaxBytes)) {
            m_scalings.resize(i);
            break;
        }
    }
    return piece;
}
