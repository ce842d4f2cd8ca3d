// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TChaChaRandom.h"

#include <QtEndian>

#include <sodium.h>

#include <algorithm>

// The copy is capped at kKeyBytes, so a longer key is cut to its first 32 bytes; the assertion
// only fires in debug builds.
TChaChaRandom::TChaChaRandom(const QByteArray& key)
{
    Q_ASSERT(key.size() == kKeyBytes);
    std::copy_n(reinterpret_cast<const unsigned char*>(key.constData()), qMin(qsizetype(kKeyBytes), key.size()),
                m_key.begin());
}

TChaChaRandom::~TChaChaRandom()
{
    // Wipes the key bytes with libsodium's sodium_memzero before the object's memory is released.
    sodium_memzero(m_key.data(), m_key.size());
}

quint32 TChaChaRandom::nextWord()
{
    // m_next starts at m_block.size(), so the first call refills too. XOR over zeros yields the
    // raw key stream: 4096 bytes, or 64 ChaCha20 blocks, from block m_counter on. Refill k
    // therefore covers blocks 64k to 64k+63, and no block is read twice.
    if (m_next == m_block.size()) {
        constexpr std::size_t kBytes = sizeof(quint32) * 1024;
        static const unsigned char zeros[kBytes] = {};
        unsigned char stream[kBytes];
        const unsigned char nonce[crypto_stream_chacha20_NONCEBYTES] = {};
        crypto_stream_chacha20_xor_ic(stream, zeros, kBytes, nonce, m_counter, m_key.data());
        m_counter += kBytes / 64; // ChaCha20 blocks are 64 bytes
        for (std::size_t i = 0; i < m_block.size(); ++i) {
            m_block[i] = qFromLittleEndian<quint32>(stream + 4 * i);
        }
        m_next = 0;
    }
    return m_block[m_next++];
}

quint32 TChaChaRandom::uniform(quint32 n)
{
    if (n == 0) {
        return 0;
    }
    // Words below the threshold would favour the low residues.
    const quint32 threshold = quint32(-n) % n;
    // quint32(-n) % n is 2^32 mod n. For n = 3 that is 1, so only word 0 is rejected, and the
    // other 4294967295 words split evenly over the 3 residues. For a power of two no word is
    // rejected.
    for (;;) {
        const quint32 r = nextWord();
        if (r >= threshold) {
            return r % n;
        }
    }
}
