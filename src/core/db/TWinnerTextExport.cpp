// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TWinnerTextExport.h"

#include "core/TAppPaths.h"
#include "storage/FileLock.h"
#include "storage/TAtomicFile.h"

#include "core/db/TWinnerStore.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <optional>

namespace {

// Width of the dashed rule printed above and below each block header.
constexpr int kRuleWidth = 81;

// A prize title becomes part of the file name: path separators and control
// characters in it must not send the file elsewhere.
QString fileNamePart(const QString& text)
{
    QString part = text;
    for (QChar& c : part) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20) {
            c = u'_';
        }
    }
    return part;
}

// Builds the text from rows as the store ordered them: a new block with a framed header starts
// whenever the prize or the batch differs from the previous row, so rows of one batch must be
// adjacent. For example, rows A/1, A/1, A/2 give two headers, both showing a total of 3. Each line
// is the number, a space and the memo, followed by CRLF, even when the memo is empty.
QString exportText(const QList<TLastWinnerRow>& rows, const QDateTime& now)
{
    const QString rule(kRuleWidth, u'-');
    // One timestamp serves every header: the time passed in, not each row's own draw time.
    const QString when = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString total = QString::number(rows.size());
    QString text;
    const TLastWinnerRow* previous = nullptr;
    for (const TLastWinnerRow& row : rows) {
        if (!previous || previous->Prize != row.Prize || previous->BatchNo != row.BatchNo) {
            // Every header counts the rows of the whole export, not of its block.
            text += rule % u"\r\n"
                % QStringLiteral(" 奖项名称:%1  批次:%2  中奖人数:%3  中奖时间:%4")
                      .arg(row.Prize, QString::number(row.BatchNo), total, when)
                % u"\r\n" % rule % u"\r\n";
        }
        text += row.Number % u' ' % row.Memo % u"\r\n";
        previous = &row;
    }
    return text;
}

} // namespace

QString TWinnerTextExport::baseFileName()
{
    return QStringLiteral("中奖名单.txt");
}

// If the platform reports no documents location, the program's current folder is used. cleanPath
// turns separators into '/' and removes redundant parts.
QString TWinnerTextExport::DefaultFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) {
        docs = TAppPaths::currentFolder();
    }
    return QDir::cleanPath(docs);
}

QString TWinnerTextExport::ExportFolder(const QString& exportPath, QString* replacedBecause)
{
    if (replacedBecause) {
        replacedBecause->clear();
    }
    // Settings written on Windows name the folder with backslashes.
    QString folder = exportPath.trimmed();
    folder.replace(u'\\', u'/');
    QString reason;
#ifndef Q_OS_WIN
    // The drive-letter test runs before the relative-path test so that such a setting gets its own
    // reason rather than the general one. On Windows it is an ordinary absolute path and is not
    // checked here.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:(/|$)"));
    if (drive.match(folder).hasMatch()) {
        reason = QStringLiteral("是 Windows 盘符路径，本机没有该盘");
    }
#endif
    if (reason.isEmpty() && QDir::isRelativePath(folder)) {
        reason = QStringLiteral("不是完整路径");
    }
    if (reason.isEmpty()) {
        return folder;
    }
    if (replacedBecause) {
        *replacedBecause = reason;
    }
    return DefaultFolder();
}

bool TWinnerTextExport::isFileLockedForExport(const QString& path)
{
    return IsFileLocked(path);
}

// The steps run in this order: an early exit on an empty setting, the file name from the latest
// prize and batch, the folder, the lock check, the row query, then the write. Every early true
// return leaves *writtenFile empty.
bool TWinnerTextExport::ExportLastWinners(const TWinnerStore& winners, const QString& exportPath, int exportMode,
                                          const QDateTime& now, QString* error, QString* writtenFile, QString* notice)
{
    if (notice) {
        notice->clear();
    }
    if (writtenFile) {
        writtenFile->clear();
    }
    if (exportPath.trimmed().isEmpty()) {
        return true;
    }
    TDbError dbError;
    QString name = baseFileName();
    // Modes 0 and 1, and any value below 2, put the latest prize title in front of the file name,
    // and mode 0 also its batch. Higher modes keep the bare name.
    if (exportMode < TWinnerStore::lmAll) {
        std::optional<TPrizeBatch> latest;
        if (!winners.latestPrizeBatch(&latest, &dbError)) {
            if (error) {
                *error = dbError.message;
            }
            return false;
        }
        if (!latest) {
            return true; // nothing drawn yet
        }
        const QString prefix = exportMode == TWinnerStore::lmLatestBatch
            ? QStringLiteral("%1(第%2批)").arg(latest->Prize, QString::number(latest->BatchNo))
            : latest->Prize;
        // The title is passed through fileNamePart so that separators in it cannot point the path
        // into another folder.
        name = fileNamePart(prefix) + name;
    }

    QString replacedBecause;
    const QString folder = ExportFolder(exportPath, &replacedBecause);
    if (!replacedBecause.isEmpty()) {
        // Told once per setting value and run, not after every round.
        static QSet<QString> told;
        if (notice && !told.contains(exportPath)) {
            told.insert(exportPath);
            *notice = QStringLiteral("导出文件夹“%1”%2，中奖名单改为导出到“%3”。请在系统设置中选择导出文件夹。")
                          .arg(exportPath, replacedBecause, QDir::toNativeSeparators(folder));
        }
    }
    // The user's own folder is created one level deep; the fallback whole.
    if (!QFileInfo(folder).isDir() && !(replacedBecause.isEmpty() ? QDir().mkdir(folder) : QDir().mkpath(folder))) {
        if (error) {
            *error = QStringLiteral("无法创建导出文件夹“%1”").arg(QDir::toNativeSeparators(folder));
        }
        return false;
    }
    const QString path = QDir(folder).filePath(name);
    // A file that is held open elsewhere is skipped and reported as success, with *writtenFile
    // left empty.
    if (isFileLockedForExport(path)) {
        return true;
    }

    QList<TLastWinnerRow> rows;
    if (!winners.lastWinnersForExport(exportMode, &rows, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    // When the selected set has no winners, nothing is written and any earlier file stays as it
    // was.
    if (rows.isEmpty()) {
        return true;
    }

    QString reason;
    bool inPlace = false;
    // The text is converted to GBK bytes before the write. On failure, reason and inPlace are
    // passed on to failureText to build the message.
    if (!TAtomicFile::writeFile(path, TextCodec::toGbk(exportText(rows, now)), &reason, &inPlace)) {
        if (error) {
            const QString shown = QDir::toNativeSeparators(path);
            *error = TAtomicFile::failureText(QStringLiteral("无法写入文件“%1”").arg(shown), u'“' + shown + u'”',
                                              reason, inPlace);
        }
        return false;
    }
    if (writtenFile) {
        *writtenFile = path;
    }
    return true;
}
