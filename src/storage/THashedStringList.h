// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// An ordered list of text lines that finds a whole line (IndexOf) or the name
// before the first "=" (IndexOfName) through hash tables, without regard to
// case. The first of equal entries wins. Each table is rebuilt lazily after a
// change that can move its entries; appending keeps both current.
class THashedStringList
{
public:
    qsizetype Count() const { return m_lines.size(); }
    const QString& At(qsizetype index) const { return m_lines.at(index); }
    const QStringList& Lines() const { return m_lines; }

    void Add(const QString& line);
    // Replaces a line; keeps the tables when the line keeps its name.
    void Set(qsizetype index, const QString& line);
    void Delete(qsizetype index);
    void Clear();

    qsizetype IndexOf(QStringView line) const;
    qsizetype IndexOfName(QStringView name) const;

    // The text before the first "=", or an empty text for a line without one.
    static QStringView NameOf(QStringView line);

private:
    static QString hashKey(QStringView text);
    void rebuildLines() const;
    void rebuildNames() const;

    QStringList m_lines;
    mutable QHash<QString, qsizetype> m_lineIndex;
    mutable QHash<QString, qsizetype> m_nameIndex;
    mutable bool m_lineIndexValid = true;
    mutable bool m_nameIndexValid = true;
};
