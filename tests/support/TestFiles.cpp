// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    // An unopenable file and an empty file both give an empty array, so callers cannot tell them
    // apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& fileName, const QByteArray& data)
{
    // A failed ASSERT_TRUE here returns from this helper, not from the calling test, which goes on
    // after the failure is recorded.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fileName.toStdString();
    file.write(data);
}

QByteArray rawPack(const QByteArray& directory, const QByteArray& content)
{
    uchar length[4];
    // For example, a 34-byte directory gives the four bytes 22 00 00 00 ahead of it.
    qToLittleEndian<quint32>(quint32(directory.size()), length);
    return QByteArray(reinterpret_cast<const char*>(length), 4) + directory + content;
}
