// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Unbiased random integers for the draw. The real source is the operating
// system's CSPRNG; tests and scripted runs use a seeded one.
class IRandomSource
{
public:
    virtual ~IRandomSource();
    // A uniformly distributed integer in 0 .. n - 1; 0 when n is 0.
    virtual quint32 uniform(quint32 n) = 0;
    // What the draw log records as the round's random source.
    virtual QString kind() const;
};
