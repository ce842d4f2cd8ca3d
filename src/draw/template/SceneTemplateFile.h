// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/template/ComponentStream.h"

#include <QStringList>

// A scene template file: the records of the nine system elements in their
// fixed order, the record of the scene panel whose children are the custom
// elements, and the stacking list (component names, back to front, one a
// line ended by CR LF) up to the end of the file.
struct TSceneTemplateFile
{
    static constexpr int kSystemRecords = 9;
    // Larger files are refused before they are read into memory.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    std::vector<ComponentStream::TComponent> systemRecords;
    ComponentStream::TComponent panel;
    bool hasPanel = false;
    QStringList stacking;

    // Parses bytes. On a damaged file it returns false with the reason and
    // keeps the records read before the fault, so a caller can apply them.
    bool Parse(QByteArrayView bytes, QString* error);
    QByteArray Serialize() const;

    // Reads a file (missing or too large files are errors).
    static bool ReadFile(const QString& fileName, TSceneTemplateFile* file, QString* error);
    // Replaces a file atomically.
    static bool WriteFile(const QString& fileName, const QByteArray& bytes, QString* error);

    // Every record as text, then the stacking list.
    QString Dump() const;
};
