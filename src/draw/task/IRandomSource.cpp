// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/IRandomSource.h"

IRandomSource::~IRandomSource() = default;

// The kind recorded for any source that does not override kind().
QString IRandomSource::kind() const
{
    return QStringLiteral("other");
}
