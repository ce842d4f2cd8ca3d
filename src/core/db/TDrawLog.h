// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One event for the draw log: its kind ("round", "undo", "list import", ...)
// and what it records.
struct TDrawLogEvent
{
    QString Kind;
    QJsonObject Data;
};

// A stored entry. Event holds the canonical JSON exactly as hashed.
struct TDrawLogEntry
{
    qint64 Seq = 0;
    QString Time;
    QByteArray Event;
    QString Hash;
};

// SHA-256 over numbers joined by line feeds, fed one at a time.
class TNumbersHasher
{
public:
    TNumbersHasher();
    void add(const QString& number);
    void addUtf8(const char* bytes, qsizetype size);
    QString hex();

private:
    alignas(16) unsigned char m_state[128];
    bool m_first = true;
};

// The outcome of checking a database's log against its winners.
struct TDrawLogCheck
{
    bool Ok = false;
    qint64 Entries = 0;
    QString Head; // hash of the last entry that checked out
    qint64 BadSeq = 0; // the first inconsistent entry; 0 when none is to blame
    QString Problem;
};

// The draw log: an append-only table in the lottery database with one entry
// per event that changes who won (rounds, undo, clearing, invalidating,
// handing out) or what was drawn from (lists, prizes, task opening). Each
// entry's hash is SHA-256 over the previous entry's hash, its number, time
// and canonical JSON, so changing, removing or reordering any entry breaks
// every later hash, and the last hash (the head, shown as "校验码") stands for
// the whole history.
//
// An entry is written inside the transaction of the change it records: the
// caller opens the transaction, changes its rows and calls Append before
// committing, so no winner can exist without its entry or the reverse.
class TDrawLog
{
public:
    static constexpr char kNoPrevious[] = "0000000000000000000000000000000000000000000000000000000000000000";

    // Creates the tables of a new or older database (inside the schema
    // transaction). A database that had winners before it had a log gets a
    // first entry that records those rows as they were found.
    static bool PrepareTables(QSqlDatabase& db, QString* error);

    // Appends inside the caller's open transaction. head receives the new
    // chain head. `when` defaults to now.
    // Every winner row, as the log records rows (for events that take over
    // winners written outside a round).
    static bool WinnerRows(QSqlDatabase& db, QJsonArray* rows, QString* error);
    static bool Append(QSqlDatabase& db, const TDrawLogEvent& event, TDbError* error, QString* head = nullptr,
                       const QDateTime& when = {});
    // Appends in a transaction of its own, for events that change nothing
    // else (a task opened, a commitment shown).
    static bool AppendAlone(QSqlDatabase db, const TDrawLogEvent& event, TDbError* error, QString* head = nullptr);

    // The chain head; empty when the log has no entries or no table.
    static bool Head(QSqlDatabase db, QString* head, TDbError* error);
    static bool Entries(QSqlDatabase db, QList<TDrawLogEntry>* out, TDbError* error);
    static bool HasTable(QSqlDatabase db);

    // Recomputes the chain and replays it against the winners table.
    static TDrawLogCheck Verify(QSqlDatabase db);

    // Keys sorted, no white space, UTF-8.
    static QByteArray CanonicalJson(const QJsonObject& object);
    static QString Sha256Hex(QByteArrayView data);
    static QString EntryHash(const QString& previous, qint64 seq, const QString& time, const QByteArray& event);
    // SHA-256 over the numbers joined by line feeds, in the order given.
    static QString NumbersHash(const QStringList& numbers);
    // Time text of an entry: UTC with milliseconds.
    static QString TimeText(const QDateTime& when);
};
