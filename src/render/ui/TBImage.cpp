// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBImage.h"

// Adds nothing to TACustomImage beyond its list of stored properties.
TBImage::TBImage(QWidget* parent)
    : TACustomImage(parent)
{
}
