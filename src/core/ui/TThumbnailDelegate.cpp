// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/TThumbnailDelegate.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

TThumbnailDelegate::TThumbnailDelegate(int pictureColumn, int fileColumn, QString errorPicture, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_pictureColumn(pictureColumn)
    , m_fileColumn(fileColumn)
    , m_errorPicture(std::move(errorPicture))
{
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString file = index.column() == m_pictureColumn
        ? index.sibling(index.row(), m_fileColumn).data(Qt::EditRole).toString()
        : QString();
    if (file.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, Qt::white);
    const QString path = QFileInfo::exists(file) ? file : m_errorPicture;
    const QSize size = option.rect.size();
    // Both managers may show one picture at one size: one cache entry.
    const QString key = QStringLiteral("thumb:%1:%2x%3").arg(path).arg(size.width()).arg(size.height());
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize source = reader.size();
        if (source.isValid() && !source.isEmpty()) {
            reader.setScaledSize(size);
        }
        pm = QPixmap::fromImage(reader.read());
        QPixmapCache::insert(key, pm);
    }
    if (!pm.isNull()) {
        painter->drawPixmap(option.rect, pm);
        return;
    }
    // Neither the picture nor "Error.png" can be read: a cross, not an
    // empty cell that looks like a row without a picture.
    painter->save();
    painter->setPen(QPen(Qt::red, 1));
    const QRect r = option.rect.adjusted(3, 3, -4, -4);
    painter->drawLine(r.topLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomLeft());
    painter->restore();
}
