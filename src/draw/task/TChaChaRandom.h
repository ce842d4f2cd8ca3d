// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/IRandomSource.h"

#include <QByteArray>

#include <array>

// The random source of a verifiable round: the ChaCha20 key stream of a
// 32-byte key (nonce 0), read as little-endian 32-bit words, with the same
// rejection sampling as the other sources. Anyone with the key gets the same
// numbers, so a revealed seed lets anyone redo the round.
class TChaChaRandom : public IRandomSource
{
public:
    static constexpr int kKeyBytes = 32;

    // key must hold kKeyBytes bytes.
    explicit TChaChaRandom(const QByteArray& key);
    ~TChaChaRandom() override;
    TChaChaRandom(const TChaChaRandom&) = delete;
    TChaChaRandom& operator=(const TChaChaRandom&) = delete;

    quint32 uniform(quint32 n) override;
    QString kind() const override { return QStringLiteral("chacha20"); }

private:
    quint32 nextWord();

    std::array<unsigned char, kKeyBytes> m_key{};
    std::array<quint32, 1024> m_block{};
    std::size_t m_next = m_block.size();
    quint64 m_counter = 0; // ChaCha20 block counter of the next refill
};
