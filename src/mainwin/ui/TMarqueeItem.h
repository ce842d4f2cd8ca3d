// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// One section of the winner list: a prize's title bar and the grid of its
// winners. Names and PictureFiles run in parallel (an empty file: no photo).
// The layout figures are filled when the list is measured; the names are
// released once the list picture is painted.
struct TMarqueeItem
{
    QString Title;
    QStringList Names;
    QStringList PictureFiles;
    int NameCount = 0; // kept after the names are released
    int Columns = 1;
    int Rows = 1;
    int TitleHeight = 0;
    int RowHeight = 0;
    int CellWidth = 0;
};
