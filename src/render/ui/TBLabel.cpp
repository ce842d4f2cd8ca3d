// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBLabel.h"

// Adds nothing to TACustomLabel beyond its list of stored properties.
TBLabel::TBLabel(QWidget* parent)
    : TACustomLabel(parent)
{
}
