// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Thumbnails in a picture column of the list and winner managers: a white
// cell with the picture scaled to it, "Error.png" for a file that is gone,
// and a red cross when neither can be read. The file name comes from the
// edit text of fileColumn in the same row (the picture column itself when
// both are one). A row without a file paints as a plain cell.
class TThumbnailDelegate : public QStyledItemDelegate
{
public:
    TThumbnailDelegate(int pictureColumn, int fileColumn, QString errorPicture, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_pictureColumn;
    int m_fileColumn;
    QString m_errorPicture;
};
