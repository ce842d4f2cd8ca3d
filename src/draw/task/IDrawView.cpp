// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/IDrawView.h"

// The destructor is defined out of line, so the interface's vtable is emitted in this translation
// unit.
IDrawView::~IDrawView() = default;
