// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/IRandomSource.h"

// A reproducible source for tests and scripted runs ("--seed"): the same
// seed gives the same numbers on every machine. Never used for a real draw.
class TSeededRandom : public IRandomSource
{
public:
    explicit TSeededRandom(quint64 seed);
    quint32 uniform(quint32 n) override;
    QString kind() const override { return QStringLiteral("seeded"); }

private:
    quint64 next();

    quint64 m_state;
};
