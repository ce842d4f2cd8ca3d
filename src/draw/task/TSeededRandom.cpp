// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TSeededRandom.h"

TSeededRandom::TSeededRandom(quint64 seed)
    : m_state(seed)
{
}

// SplitMix64: small, fast and well distributed; its output is fixed by the
// algorithm, unlike the standard library's distributions.
quint64 TSeededRandom::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

quint32 TSeededRandom::uniform(quint32 n)
{
    if (n == 0) {
        return 0;
    }
    // Rejection sampling: values below the threshold would make the low
    // residues more likely than the others.
    const quint32 threshold = quint32(-n) % n;
    for (;;) {
        const quint32 r = quint32(next() >> 32);
        if (r >= threshold) {
            return r % n;
        }
    }
}
