// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawJournal.h"

#include "core/db/TLotteryDatabase.h"
#include "core/prizes/PrizeFile.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kHeader = QStringLiteral("corvala-draw-journal 1");

} // namespace

TDrawJournal::TDrawJournal(QString fileName)
    : m_fileName(std::move(fileName))
{
}

QString TDrawJournal::fileNameIn(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("DrawJournal.txt");
}

bool TDrawJournal::begin(const QList<TDrawJournalEntry>& entries, QString* error)
{
    QString text = kHeader + u'\n';
    for (const TDrawJournalEntry& e : entries) {
        // The title goes last: it is the only field that may hold a tab.
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t")
                    .arg(e.PrizeIndex)
                    .arg(e.RowsBefore)
                    .arg(e.RowsAfter)
                    .arg(e.AccumulBefore)
                    .arg(e.AccumulAfter)
                + e.Prize + u'\n';
    }
    const QByteArray data = text.toUtf8();
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error) {
            *error = QStringLiteral("无法写入 %1：%2").arg(m_fileName, file.errorString());
        }
        return false;
    }
    return true;
}

bool TDrawJournal::end(QString* error)
{
    QFile file(m_fileName);
    if (file.exists() && !file.remove()) {
        if (error) {
            *error = QStringLiteral("无法删除 %1：%2").arg(m_fileName, file.errorString());
        }
        return false;
    }
    return true;
}

bool TDrawJournal::CountPrizeRows(const TLotteryDatabase& db, int prizeIndex, int* count, QString* error)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM winners WHERE PrizeID = ?"))) {
        if (error) {
            *error = q.lastError().text();
        }
        return false;
    }
    q.addBindValue(prizeIndex);
    if (!q.exec() || !q.next()) {
        if (error) {
            *error = q.lastError().text();
        }
        return false;
    }
    *count = q.value(0).toInt();
    return true;
}

bool TDrawJournal::Recover(TPrizes& prizes, TIniFileEx& prizeFile, const TLotteryDatabase& db,
                           QStringList* repaired, QString* error)
{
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
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    // A note cut short was never followed by a database change: it is
    // written completely (atomically) before anything else happens.
    if (lines.isEmpty() || lines.first() != kHeader) {
        return end(error);
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(u'\t');
        if (f.size() < 6) {
            continue;
        }
        TDrawJournalEntry e;
        e.PrizeIndex = f.at(0).toInt();
        e.RowsBefore = f.at(1).toInt();
        e.RowsAfter = f.at(2).toInt();
        e.AccumulBefore = f.at(3).toInt();
        e.AccumulAfter = f.at(4).toInt();
        e.Prize = f.mid(5).join(u'\t');
        if (e.PrizeIndex < 0 || e.PrizeIndex >= prizes.size()
            || prizes.at(e.PrizeIndex).Prize.compare(e.Prize, Qt::CaseInsensitive) != 0) {
            continue;
        }
        int rows = 0;
        if (!CountPrizeRows(db, e.PrizeIndex, &rows, error)) {
            return false;
        }
        int accumul = 0;
        if (rows == e.RowsAfter) {
            accumul = e.AccumulAfter;
        } else if (rows == e.RowsBefore) {
            accumul = e.AccumulBefore;
        } else {
            continue;
        }
        if (prizes.at(e.PrizeIndex).Accumul != accumul) {
            if (!UpdatePrizeAccumul(prizes, e.PrizeIndex, accumul, prizeFile, error)) {
                return false;
            }
            if (repaired) {
                repaired->append(e.Prize);
            }
        }
    }
    return end(error);
}
