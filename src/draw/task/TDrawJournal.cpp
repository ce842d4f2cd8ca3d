// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawJournal.h"

#include "core/db/TLotteryDatabase.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawHistory.h"
#include "storage/TAtomicFile.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Version 1 lines carry no type field; all of them are count entries, with the title not escaped.
// Version 2 lines start with C, R or N.
const QString kHeaderV1 = QStringLiteral("corvala-draw-journal 1");
const QString kHeader = QStringLiteral("corvala-draw-journal 2");

// Titles and numbers are free text; their line breaks, tabs and
// backslashes are escaped so each record stays one line of fields.
QString escaped(const QString& text)
{
    // A backslash becomes two backslashes and a tab becomes a backslash followed by t, so a title
    // with a tab stays on one field; unescaped reverses both.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash before t, n or r gives that control character. Before anything else it gives
        // the next character itself, and a lone backslash at the very end is kept.
        if (text.at(i) == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

bool sqlFailed(const QSqlQuery& q, QString* error)
{
    // This always returns false, so callers can return its result directly.
    if (error) {
        *error = q.lastError().text();
    }
    return false;
}

// True when the database holds the round's batch.
bool roundStored(const TLotteryDatabase& db, const TDrawJournalRound& r, bool* stored, QString* error)
{
    // A row counts only under both the index and the title the round was drawn under, as well as
    // its batch.
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM winners WHERE PrizeID = ? AND BatchNo = ? AND Prize = ?"))) {
        return sqlFailed(q, error);
    }
    q.addBindValue(r.PrizeIndex);
    q.addBindValue(r.BatchNo);
    q.addBindValue(r.Prize);
    if (!q.exec() || !q.next()) {
        return sqlFailed(q, error);
    }
    *stored = q.value(0).toInt() > 0;
    return true;
}

} // namespace

TDrawJournal::TDrawJournal(QString fileName)
    : m_fileName(std::move(fileName))
{
}

QString TDrawJournal::fileNameIn(const QString& dataFolder)
{
    // This is plain concatenation, so dataFolder must already end in a separator.
    return dataFolder + QStringLiteral("DrawJournal.txt");
}

bool TDrawJournal::read(TNote* note, QString* error) const
{
    *note = {};
    // The note was reset first, so a missing file reads as an empty note and returns true.
    QFile file(m_fileName);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("无法读取 %1：%2").arg(m_fileName, file.errorString());
        }
        return false;
    }
    // Empty lines are skipped, so a final line break adds no record.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // A note cut short was never followed by a database change: it is
    // written completely (atomically) before anything else happens.
    if (lines.isEmpty() || (lines.first() != kHeader && lines.first() != kHeaderV1)) {
        // A file whose first line is neither header is treated as no note.
        return true;
    }
    const bool v1 = lines.first() == kHeaderV1;
    TDrawJournalRound* round = nullptr;
    // Lines that are too short or of an unknown type are skipped, and a number that does not parse
    // reads as 0.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList f = lines.at(i).split(u'\t');
        QString type = QStringLiteral("C");
        if (!v1) {
            type = f.takeFirst();
        }
        if (type == u"C" && f.size() >= 6) {
            TDrawJournalEntry e;
            e.PrizeIndex = f.at(0).toInt();
            e.RowsBefore = f.at(1).toInt();
            e.RowsAfter = f.at(2).toInt();
            e.AccumulBefore = f.at(3).toInt();
            e.AccumulAfter = f.at(4).toInt();
            // Version 1 kept the title as it was, tabs and all.
            e.Prize = v1 ? f.mid(5).join(u'\t') : unescaped(f.at(5));
            note->entries << e;
            // A C line ends the current round, so N lines after it belong to no round and are
            // dropped.
            round = nullptr;
        } else if (type == u"R" && f.size() >= 5) {
            TDrawJournalRound r;
            r.PrizeIndex = f.at(0).toInt();
            r.BatchNo = f.at(1).toInt();
            r.Added = f.at(2) == u"1";
            r.When = QDateTime::fromString(f.at(3), Qt::ISODateWithMs);
            r.Prize = unescaped(f.at(4));
            note->rounds << r;
            // N lines attach to the last R read. The pointer stays valid because rounds is not
            // appended to again until the next R, which replaces it.
            round = &note->rounds.last();
        } else if (type == u"N" && f.size() >= 1 && round) {
            round->Numbers << unescaped(f.at(0));
        }
    }
    return true;
}

bool TDrawJournal::write(const TNote& note, QString* error) const
{
    // An empty note is stored as no file, and removing a file that is already gone counts as
    // success.
    if (note.isEmpty()) {
        QFile file(m_fileName);
        if (file.exists() && !file.remove()) {
            if (error) {
                *error = QStringLiteral("无法删除 %1：%2").arg(m_fileName, file.errorString());
            }
            return false;
        }
        return true;
    }
    // All C lines come first, then each R line followed by its N lines, which is the order read()
    // needs to attach numbers to their round. The text is UTF-8, as read() expects.
    QString text = kHeader + u'\n';
    for (const TDrawJournalEntry& e : note.entries) {
        text += QStringLiteral("C\t%1\t%2\t%3\t%4\t%5\t")
                    .arg(e.PrizeIndex)
                    .arg(e.RowsBefore)
                    .arg(e.RowsAfter)
                    .arg(e.AccumulBefore)
                    .arg(e.AccumulAfter)
            + escaped(e.Prize) + u'\n';
    }
    for (const TDrawJournalRound& r : note.rounds) {
        text += QStringLiteral("R\t%1\t%2\t%3\t%4\t")
                    .arg(r.PrizeIndex)
                    .arg(r.BatchNo)
                    .arg(r.Added ? 1 : 0)
                    .arg(r.When.toString(Qt::ISODateWithMs))
            + escaped(r.Prize) + u'\n';
        for (const QString& number : r.Numbers) {
            text += QStringLiteral("N\t") + escaped(number) + u'\n';
        }
    }
    QString reason;
    bool inPlace = false;
    // inPlace goes to failureText together with the reason, and the error message is worded from
    // both.
    if (!TAtomicFile::writeFile(m_fileName, text.toUtf8(), &reason, &inPlace)) {
        if (error) {
            *error =
                TAtomicFile::failureText(QStringLiteral("无法写入 %1").arg(m_fileName), m_fileName, reason, inPlace);
        }
        return false;
    }
    return true;
}

bool TDrawJournal::begin(const QList<TDrawJournalEntry>& entries, QString* error, const TDrawJournalRound* round)
{
    // begin() must come before the database change, with cancel() or end() after it. m_before
    // keeps the note as found so that cancel() can put it back.
    if (!read(&m_before, error)) {
        return false;
    }
    TNote note = m_before;
    // Entries for other prizes stay, so one note can settle several prizes at once.
    for (const TDrawJournalEntry& e : entries) {
        // The new entry starts from the count the older one was settling.
        note.entries.removeIf([&](const TDrawJournalEntry& old) { return old.PrizeIndex == e.PrizeIndex; });
        note.entries << e;
    }
    // The round's numbers are in the note before the winners are stored, so recovery can still add
    // them to History.txt.
    if (round) {
        note.rounds << *round;
    }
    return write(note, error);
}

bool TDrawJournal::cancel(QString* error)
{
    // The note is copied before m_before is cleared, so the note written back is the one begin()
    // found.
    const TNote before = m_before;
    m_before = {};
    return write(before, error);
}

bool TDrawJournal::end(QString* error)
{
    // Writing an empty note removes the file.
    m_before = {};
    return write({}, error);
}

bool TDrawJournal::CountPrizeRows(const TLotteryDatabase& db, int prizeIndex, int* count, QString* error)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    // Rows are counted by index alone, whereas roundStored also matches batch and title.
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM winners WHERE PrizeID = ?"))) {
        return sqlFailed(q, error);
    }
    q.addBindValue(prizeIndex);
    if (!q.exec() || !q.next()) {
        return sqlFailed(q, error);
    }
    *count = q.value(0).toInt();
    return true;
}

bool TDrawJournal::Recover(TPrizes& prizes, TIniFileEx& prizeFile, const TLotteryDatabase& db,
                           QStringList* historyLines, const QString& historyFile, QStringList* repaired, QString* error)
{
    // No note file means the last change finished, so nothing is read or repaired.
    if (!QFile::exists(m_fileName)) {
        return true;
    }
    TNote note;
    if (!read(&note, error)) {
        return false;
    }
    for (const TDrawJournalEntry& e : note.entries) {
        // An index out of range or a title that differs (ignoring case) means the prize list
        // changed since, and the entry is skipped.
        if (e.PrizeIndex < 0 || e.PrizeIndex >= prizes.size()
            || prizes.at(e.PrizeIndex).Prize.compare(e.Prize, Qt::CaseInsensitive) != 0) {
            continue;
        }
        int rows = 0;
        if (!CountPrizeRows(db, e.PrizeIndex, &rows, error)) {
            return false;
        }
        int accumul = 0;
        // The rows show which side of the commit the change stopped on. Example: before is 4 rows
        // with count 4 and after is 7 rows with count 7. Finding 7 rows gives count 7, 4 gives 4,
        // and 5 matches neither and is skipped. When both row figures are equal, RowsAfter wins.
        if (rows == e.RowsAfter) {
            accumul = e.AccumulAfter;
        } else if (rows == e.RowsBefore) {
            accumul = e.AccumulBefore;
        } else {
            continue;
        }
        // The count is written only when it differs, and only then is the prize listed as
        // repaired.
        if (prizes.at(e.PrizeIndex).Accumul != accumul) {
            if (!UpdatePrizeAccumul(prizes, e.PrizeIndex, accumul, prizeFile, error)) {
                return false;
            }
            if (repaired) {
                repaired->append(e.Prize);
            }
        }
    }

    // Every stored round the note knows of must be in History.txt.
    QStringList fileLines;
    // Without in-memory lines the file is loaded, and only when there are rounds to check.
    QStringList& lines = historyLines ? *historyLines : fileLines;
    if (!historyLines && !note.rounds.isEmpty() && !TDrawHistory::Load(historyFile, &fileLines, error)) {
        return false;
    }
    bool historyChanged = false;
    for (const TDrawJournalRound& r : note.rounds) {
        bool stored = false;
        if (!roundStored(db, r, &stored, error)) {
            return false;
        }
        const QString header = TDrawHistory::HeaderLine(r.Prize, r.BatchNo, int(r.Numbers.size()), r.When);
        // A round whose winners never reached the database is not added, and one whose header is
        // already in the lines is not added twice.
        if (stored && !lines.contains(header)) {
            TDrawHistory::AppendRound(lines, r.Prize, r.BatchNo, r.Numbers, r.Added, r.When);
            historyChanged = true;
        }
    }
    // The file is saved only if a round was added.
    if (historyChanged && !TDrawHistory::Save(lines, historyFile, error)) {
        return false;
    }
    // Any failure above returns before this point and keeps the note for the next start. Reaching
    // here removes the note, skipped entries included.
    return end(error);
}
