// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ui/IPlaceholderSource.h"

// Defined out of line so that the interface's virtual table is emitted in this one translation
// unit.
IPlaceholderSource::~IPlaceholderSource() = default;
