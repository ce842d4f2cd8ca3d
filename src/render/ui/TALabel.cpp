// SPDX-License-Identifier: GPL-3.0-or-later
#include "TALabel.h"

// Passes the parent to TACustomLabel; the constructor adds no state of its own.
TALabel::TALabel(QWidget* parent)
    : TACustomLabel(parent)
{
}
