// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Writes pictures below one program folder. Every file is replaced
// atomically; errors are collected so that one failed file does not hide
// the others.
class TPictureSink
{
public:
    explicit TPictureSink(const QString& appFolder);

    // relativePath uses "/" and ends in ".png" or ".jpg"; folders are made
    // as needed.
    void save(const QString& relativePath, const QImage& image);

    int written() const { return m_written; }
    const QStringList& errors() const { return m_errors; }

private:
    QString m_root;
    int m_written = 0;
    QStringList m_errors;
};
