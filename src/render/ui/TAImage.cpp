// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAImage.h"

// Passes the parent to TACustomImage; the constructor adds no state of its own.
TAImage::TAImage(QWidget* parent)
    : TACustomImage(parent)
{
}
