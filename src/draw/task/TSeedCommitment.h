// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TLotteryDatabase;

// The verifiable draw's commitment for one task: at the task's open a secret
// seed is made (or the one a stopped run left is taken up again), kept in
// the data folder and committed to by its SHA-256 in the draw log and in a
// file to hand out; at the task's close the seed is revealed in the log and
// a verification file. Between the two every round's order comes from the
// seed (TVerifiableDraw::RoundKey).
class TSeedCommitment
{
public:
    // Tells the operator (the draw window's message box).
    using TTell = std::function<void(const QString& text)>;

    TSeedCommitment(TLotteryDatabase& database, const QString& dataPath);

    // True while the rounds are drawn from a committed seed.
    bool active() const { return !m_seed.isEmpty(); }
    const QByteArray& seed() const { return m_seed; }
    // SHA-256 of the seed; empty when off.
    const QString& commitment() const { return m_commitment; }
    // Rounds stored under this commitment, counted into the verification
    // file.
    int rounds() const { return m_rounds; }
    void countRound() { ++m_rounds; }

    // Commits to a seed unless one is committed already, and tells the
    // commitment (or why the draw goes on unverifiable).
    void Start(const TTell& tell);
    // Logs the seed and writes the verification file (its path in *file);
    // the commitment ends once the seed is in the log, even when the file
    // could not be written.
    bool Reveal(QString* file, QString* error);

private:
    TLotteryDatabase& m_database;
    QString m_dataPath;
    QByteArray m_seed;
    QString m_commitment;
    int m_rounds = 0;
};
