// SPDX-License-Identifier: GPL-3.0-or-later
#include "THashedStringList.h"

void THashedStringList::Add(const QString& line)
{
    m_lines.append(line);
    const qsizetype index = m_lines.size() - 1;
    // An earlier equal entry keeps its place in the tables.
    if (m_lineIndexValid) {
        // A table is only updated while it is valid. An invalid one is rebuilt from m_lines on the
        // next lookup anyway.
        const QString key = hashKey(line);
        if (!m_lineIndex.contains(key)) {
            m_lineIndex.insert(key, index);
        }
    }
    // Only lines with "=" have a name, the same rule rebuildNames applies.
    if (m_nameIndexValid && line.contains(u'=')) {
        const QString key = hashKey(NameOf(line));
        if (!m_nameIndex.contains(key)) {
            m_nameIndex.insert(key, index);
        }
    }
}

void THashedStringList::Set(qsizetype index, const QString& line)
{
    const QString& old = m_lines.at(index);
    // Replacing a value under the same key is the common write; it leaves the
    // name table as it is.
    const bool sameName = old.contains(u'=') == line.contains(u'=') && hashKey(NameOf(old)) == hashKey(NameOf(line));
    m_lines[index] = line;
    m_lineIndexValid = false;
    if (!sameName) {
        m_nameIndexValid = false;
    }
}

void THashedStringList::Delete(qsizetype index)
{
    // Removing a line shifts every later index down by one, so both tables go stale.
    m_lines.removeAt(index);
    m_lineIndexValid = false;
    m_nameIndexValid = false;
}

void THashedStringList::Clear()
{
    m_lines.clear();
    m_lineIndex.clear();
    m_nameIndex.clear();
    // Empty tables match an empty list, so no rebuild is needed.
    m_lineIndexValid = true;
    m_nameIndexValid = true;
}

qsizetype THashedStringList::IndexOf(QStringView line) const
{
    rebuildLines();
    return m_lineIndex.value(hashKey(line), -1);
}

qsizetype THashedStringList::IndexOfName(QStringView name) const
{
    rebuildNames();
    return m_nameIndex.value(hashKey(name), -1);
}

QStringView THashedStringList::NameOf(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : line.first(eq);
}

QString THashedStringList::hashKey(QStringView text)
{
    // Case folding lets "KEY" and "key" share one table entry.
    return text.toString().toCaseFolded();
}

void THashedStringList::rebuildLines() const
{
    if (m_lineIndexValid) {
        return;
    }
    m_lineIndex.clear();
    m_lineIndex.reserve(m_lines.size());
    // Backwards, so that the first of equal entries is the one that stays.
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        m_lineIndex.insert(hashKey(m_lines.at(i)), i);
    }
    m_lineIndexValid = true;
}

void THashedStringList::rebuildNames() const
{
    if (m_nameIndexValid) {
        return;
    }
    m_nameIndex.clear();
    m_nameIndex.reserve(m_lines.size());
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const QString& line = m_lines.at(i);
        if (line.contains(u'=')) {
            m_nameIndex.insert(hashKey(NameOf(line)), i);
        }
    }
    m_nameIndexValid = true;
}
