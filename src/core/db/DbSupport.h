// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

class TLotteryDatabase;

// Small helpers shared by the stores; not part of the public interface.
namespace DbSupport {

void setError(TDbError* error, TDbError::Code code, const QString& message);

// The engine's message in the operator's words: a full disk is named
// "磁盘空间不足" (SQLite says "database or disk is full", or only "disk I/O
// error" when its shared index cannot grow); with databaseFile the disk is
// asked for the latter. Any other message is the engine's own.
QString errorText(const QSqlError& sqlError, const QString& databaseFile = {});

// Maps an engine error to a code: a unique-key violation becomes
// DuplicateNumber (users.Number is the only unique text column).
void setSqlError(TDbError* error, const QSqlError& sqlError);

// The open connection of the database, or false with NotOpen.
bool connection(const TLotteryDatabase& db, QSqlDatabase* out, TDbError* error);

// Prepares the statement and binds the values in order ('?' placeholders).
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values, TDbError* error);

// Text as the program stores it: an empty string, never NULL, for "no text".
QVariant textValue(const QString& text);

// Columns that may be NULL read back as empty text / 0, as the original
// field accessors did.
QString text(const QSqlQuery& query, int column);
int integer(const QSqlQuery& query, int column);
bool boolean(const QSqlQuery& query, int column);

// Draw times are stored as local "yyyy-MM-dd hh:mm:ss" text.
QString dateTimeText(const QDateTime& when);
QDateTime dateTime(const QSqlQuery& query, int column);

} // namespace DbSupport
