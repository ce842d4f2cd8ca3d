// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TSodiumRandom.h"

#include <sodium.h>

TSodiumRandom::TSodiumRandom()
{
    // Safe to call more than once. Should it fail, randombytes still reads the
    // kernel's generator directly, so the draw goes on.
    if (sodium_init() < 0) {
        qWarning("libsodium could not be initialised");
    }
}

quint32 TSodiumRandom::nextWord()
{
    if (m_next == m_block.size()) {
        randombytes_buf(m_block.data(), sizeof m_block);
        m_next = 0;
    }
    const quint32 word = m_block[m_next];
    // A used word never stays in memory.
    m_block[m_next++] = 0;
    return word;
}

quint32 TSodiumRandom::uniform(quint32 n)
{
    if (n < 2) {
        return 0;
    }
    // randombytes_uniform's method: words below 2^32 mod n would make the
    // low residues more likely, so they are drawn again.
    const quint32 threshold = quint32(-n) % n;
    for (;;) {
        const quint32 r = nextWord();
        if (r >= threshold) {
            return r % n;
        }
    }
}
