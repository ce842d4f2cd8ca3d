// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"
#include "signin/SignInRules.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class TLotteryDatabase;

// A candidate who signed in.
struct TSignInRecord
{
    qint64 UserId = 0;
    QString Number;
    QString ImageFile;
    QString Time; // local "yyyy-MM-dd hh:mm:ss"
    QString How; // "web" or "hand"
    qint64 Seq = 0; // arrival order
};

// The outcome of one sign-in; Record is filled for soSignedIn and soAlready.
struct TSignInAttempt
{
    TSignInOutcome Outcome = TSignInOutcome::soFailed;
    TSignInRecord Record;
    QString Error; // the database's reason for soFailed
};

// Sign-ins on the lottery database. Each sign-in or sign-out is one
// transaction that also appends its draw-log entry, so who was present when
// a prize was drawn is covered by the log's chain.
class TSignInStore
{
public:
    explicit TSignInStore(const TLotteryDatabase& db);

    // A guest's sign-in from the phone page under the list's rule. Open mode
    // adds a name the list does not have (with the remark) in the same
    // transaction.
    TSignInAttempt signIn(int groupId, TSignInMode mode, const QString& name, const QString& code,
                          const QString& remark, const QDateTime& when = {});
    // The operator signs a candidate in or out by hand.
    TSignInAttempt signInByHand(qint64 userId, const QDateTime& when = {});
    bool signOut(qint64 userId, bool* wasSignedIn, TDbError* error = nullptr);

    // Signed-in candidates of the list (0: every list), newest first.
    bool signedIn(int groupId, QList<TSignInRecord>* out, TDbError* error = nullptr) const;
    // Those who arrived after the sign-in numbered afterSeq, newest first, at
    // most limit of them (the wall asks for what is new each second).
    bool signedInAfter(int groupId, qint64 afterSeq, int limit, QList<TSignInRecord>* out,
                       TDbError* error = nullptr) const;
    bool counts(int groupId, int* signedIn, int* total, TDbError* error = nullptr) const;
    // Sign-in time by candidate id, for the list's grid and exports.
    bool signInTimes(int groupId, QHash<qint64, QString>* out, TDbError* error = nullptr) const;

private:
    struct TRow
    {
        qint64 Id = 0;
        QString Number;
        QString Memo;
        QString ImageFile;
    };
    bool matching(int groupId, const QString& key, QList<TRow>* out, TDbError* error) const;
    TSignInAttempt store(const TRow& row, const QString& how, bool add, int groupId, const QString& remark,
                         const QDateTime& when);

    const TLotteryDatabase& m_db;
};
