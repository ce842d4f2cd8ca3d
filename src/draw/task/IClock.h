// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

// The draw task's time source, so tests can replay exact sequences.
class IClock
{
public:
    virtual ~IClock();
    // Local date and time.
    virtual QDateTime now() const = 0;
};
