// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One candidate on the display list: the text shown (number or name) and the
// full path of the candidate's photo (may be empty).
struct TImageListItem
{
    QString Text;
    QString PictureFile;

    bool operator==(const TImageListItem&) const = default;
};
