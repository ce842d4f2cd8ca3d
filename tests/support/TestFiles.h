// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Whole-file helpers for tests that craft or inspect files.

// The file's bytes; empty when it cannot be read.
QByteArray readAll(const QString& fileName);

// Writes the bytes, making the folders on the way; a failure fails the test.
void writeAll(const QString& fileName, const QByteArray& data);

// A pack's bytes as the format lays them out: the directory's length (32-bit
// little endian), the directory, the contents; for crafting packs a writer
// would refuse to make.
QByteArray rawPack(const QByteArray& directory, const QByteArray& content);
