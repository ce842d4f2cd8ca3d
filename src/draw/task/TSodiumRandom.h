// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/IRandomSource.h"

#include <array>

// The operating system's CSPRNG through libsodium, without modulo bias. The
// source every real draw uses. Random words are fetched in blocks: shuffling
// a pool of a million candidates would otherwise make a million system calls.
class TSodiumRandom : public IRandomSource
{
public:
    TSodiumRandom();
    quint32 uniform(quint32 n) override;
    QString kind() const override { return QStringLiteral("csprng"); }

private:
    quint32 nextWord();

    std::array<quint32, 1024> m_block{};
    std::size_t m_next = m_block.size();
};
