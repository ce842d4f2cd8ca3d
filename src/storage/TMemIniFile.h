// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/THashedStringList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <vector>

// An INI file held in memory: sections in file order, each an ordered list of
// lines ("key=value" or bare text). Section names and keys compare without
// regard to case. Everything is read when the object is made; nothing goes to
// disk except through UpdateFile. The file is GB18030 text (GBK bytes for all
// that GBK holds) with CRLF line ends.
//
// A file that exists but cannot be read or parsed leaves the object empty with
// hasError() set. Such a file is never replaced silently: UpdateFile first keeps
// a copy of it beside it ("name.bad", or "name.bad1", "name.bad2", ... when
// that name holds something else).
class TMemIniFile
{
public:
    explicit TMemIniFile(const QString& fileName);
    virtual ~TMemIniFile();

    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    bool hasError() const;
    QString errorString() const;
    // Puts a file that read well into the error state of a damaged one, for
    // content that contradicts what other files know: it stays readable in
    // memory, and whoever checks hasError() before writing leaves it alone.
    void Refuse(const QString& reason);
    QString fileName() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Decimal, or hexadecimal after "0x"/"0X" (or "$"); anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    // True for any non-zero integer.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& key, bool value);
    // "." is the decimal separator, whatever the process locale.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    void WriteFloat(const QString& section, const QString& key, double value);
    // Times of day as "hh:mm:ss" (seconds optional when reading).
    QTime ReadTime(const QString& section, const QString& key, const QTime& defaultValue) const;
    void WriteTime(const QString& section, const QString& key, const QTime& value);

    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // The plain lines in file order: "[section]" and each line of the section.
    QStringList PlainLines() const;

    // Replaces the content with a file image, as the constructor does with the
    // file. On failure the object is empty and hasError() is set.
    bool loadData(QByteArrayView data);

    // Writes the whole file atomically.
    bool UpdateFile(QString* error = nullptr);

protected:
    struct TDeferLoad
    {
    };
    // For subclasses whose SetLines must take part in loading: they call
    // loadFile() from their own constructor.
    TMemIniFile(const QString& fileName, TDeferLoad);
    void loadFile();

    // File lines (without line ends) to sections.
    virtual bool SetLines(const QList<QByteArray>& lines, QString* error);
    // Sections to file lines.
    virtual QList<QByteArray> GetLines() const;

    // Parses plain lines into sections, replacing what was there.
    void setPlainLines(const QStringList& lines);
    void clearSections();

private:
    bool keepDamagedFile(QString* error);

    QString m_fileName;
    QString m_error;
    bool m_loadFailed = false;
    bool m_damagedFileKept = false;
    THashedStringList m_sectionNames;
    std::vector<THashedStringList> m_sectionLines; // parallel to m_sectionNames
};
