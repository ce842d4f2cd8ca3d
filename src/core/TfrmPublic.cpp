// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmPublic.h"

#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/db/TWinnerTextExport.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawAudit.h"
#include "core/records/TDrawHistory.h"
#include "core/settings/SettingsFiles.h"
#include "storage/PackFile.h"
#include "storage/TAtomicFile.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

TfrmPublic::TfrmPublic(const QString& appFolder, QObject* parent)
    : QObject(parent)
    , m_paths(TAppPaths::forFolder(appFolder))
    , m_shortCuts(std::make_unique<TShortCutList>())
{
}

TfrmPublic::~TfrmPublic()
{
    Shutdown();
}

bool TfrmPublic::Startup(const TRoundRecovery& recover)
{
    m_started = true;
    m_startupErrors.clear();
    QString error;
    if (!m_paths.ensureFolders(&error)) {
        m_startupErrors << error;
    }
    // One copy per program folder: a second one would write its stale prize
    // counts and settings over the first one's.
    m_folderLock = std::make_unique<TFolderLock>(m_paths.DataPath);
    if (m_folderLock->tryLock(&error) != TFolderLock::TResult::Taken) {
        m_startupErrors << error;
        return false;
    }
    TAtomicFile::RemoveStaleTemporaries(m_paths.replacedFiles());
    // An unpack killed half-way leaves its staged files hidden beside their
    // targets, anywhere in the folder.
    RemoveStaleUnpackFiles(m_paths.AppPath);

    if (!TDrawHistory::Load(m_paths.HistoryFile, &HistoryLines, &error)) {
        m_startupErrors << error;
    }

    OpenSettingsFiles();
    LoadSettings();
    LoadPrizes();
    RebuildThemeSkins();

    if (!openDatabase()) {
        return false;
    }
    recoverInterruptedRound(recover);
    checkPrizesAgainstWinners();
    return m_startupErrors.isEmpty();
}

void TfrmPublic::checkPrizesAgainstWinners()
{
    // Runs after the recovery, which settles the counts an interrupted round
    // left behind: what still differs was changed outside the program (a
    // line removed, sections swapped, an emptied or older file). Drawing on
    // such a file adds winners beyond a prize's places or under another
    // prize's position, so it is refused like a damaged one.
    if (m_prizeIni->hasError()) {
        return;
    }
    QStringList problems;
    QString error;
    if (!TDrawAudit::CheckPrizes(m_prizes, m_database->connection(), &problems, &error)) {
        m_startupErrors << error;
        return;
    }
    if (problems.isEmpty()) {
        return;
    }
    m_prizeIni->Refuse(QStringLiteral("与中奖记录不符：") + problems.join(QStringLiteral("；")));
    m_startupErrors << QStringLiteral("奖项文件“%1”与已抽出的中奖者不符，为免把中奖者记到别的奖项或超出名额，"
                                      "不能用它抽奖，对它的更改也不会保存：\n%2\n请从备份恢复正确的奖项文件后重新启动"
                                      "（corvala-cli verify 可检查整个文件夹）。")
                           .arg(QFileInfo(m_paths.PrizeFile).fileName(), problems.join(u'\n'));
}

void TfrmPublic::recoverInterruptedRound(const TRoundRecovery& recover)
{
    // A round stopped just before the program died may have its winners
    // stored but not yet counted in the prize file (or the reverse after an
    // undo); the draw's journal note tells which, and this settles it.
    if (m_prizeIni->hasError()) {
        return;
    }
    QStringList repaired;
    QString error;
    if (!recover(*this, &repaired, &error)) {
        m_startupErrors << error;
    }
    for (const QString& line : repaired) {
        qInfo("%s", qUtf8Printable(line));
    }
}

bool TfrmPublic::OpenSettingsFiles()
{
    m_systemIni = std::make_unique<TIniFileEx>(m_paths.SystemFile);
    m_configIni = std::make_unique<TIniFileEx>(m_paths.ConfigFile);
    m_prizeIni = std::make_unique<TIniFileEx>(m_paths.PrizeFile);
    bool ok = true;
    for (const TIniFileEx* ini : {m_systemIni.get(), m_configIni.get(), m_prizeIni.get()}) {
        if (ini->hasError()) {
            m_startupErrors << QStringLiteral("%1：%2").arg(QFileInfo(ini->fileName()).fileName(), ini->errorString());
            ok = false;
        }
    }
    return ok;
}

bool TfrmPublic::ownsFolder() const
{
    return m_folderLock && m_folderLock->isLocked();
}

bool TfrmPublic::databaseOpen() const
{
    return m_database && m_database->isOpen();
}

bool TfrmPublic::openDatabase()
{
    m_database = std::make_unique<TLotteryDatabase>(QStringLiteral("corvala-main"));
    QString error;
    // A new empty database beside a prize file and a history that record
    // winners would make those winners vanish without a word (and the next
    // draw could pick them again); the old file is to be restored instead.
    const QFileInfo file(m_paths.DatabaseFile);
    if (!file.exists() || file.size() == 0) {
        const QString recorded = TDrawAudit::WinnersRecordedOutside(m_prizes, HistoryLines);
        if (!recorded.isEmpty()) {
            m_startupErrors << QStringLiteral(
                                   "抽奖数据库“%1”%2，但%3。为免丢失这些中奖者，没有新建空的数据库。\n"
                                   "请从备份恢复该文件；若确实要重新开始，请先移走 prizes.cfg 和 History.txt。")
                                   .arg(m_paths.DatabaseFile,
                                        file.exists() ? QStringLiteral("是空文件") : QStringLiteral("不存在"),
                                        recorded);
            return false;
        }
    }
    if (!m_database->open(m_paths.DatabaseFile, &error)) {
        m_startupErrors << error;
        return false;
    }
    return true;
}

void TfrmPublic::Shutdown()
{
    if (!m_started || m_shutDown) {
        return;
    }
    m_shutDown = true;
    if (!ownsFolder()) {
        return;
    }
    // A prize file that failed to load is left alone (its prizes were never
    // read); that refusal was reported at start and is not news at exit.
    if (m_prizeIni && !m_prizeIni->hasError()) {
        QString error;
        if (!FlushPrizeFile(&error)) {
            qWarning("Saving the prizes failed: %s", qUtf8Printable(error));
        }
    }
    QString error;
    if (m_systemIni && m_configIni && !SaveSettings(&error)) {
        qWarning("Saving the settings failed: %s", qUtf8Printable(error));
    }
    if (m_database) {
        m_database->close();
    }
}

void TfrmPublic::RebuildThemeSkins()
{
    m_themeSkins.clear();
    for (const QString& name : ListSubfolders(m_paths.SkinsPath)) {
        if (name.compare(u"Default", Qt::CaseInsensitive) == 0) {
            continue;
        }
        m_themeSkins.append({name, name + u'/'});
    }
}

void TfrmPublic::LoadSettings()
{
    ::LoadSettings(m_settings, *m_systemIni, *m_configIni);
    QString error;
    if (!m_shortCuts->fromText(m_settings.ShortCutList, &error)) {
        m_startupErrors << error;
    }
    ShortcutApplications = m_settings.ShortCutApplic.isEmpty()
        ? QStringList()
        : m_settings.ShortCutApplic.split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : ShortcutApplications) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    Q_EMIT SettingsLoaded();
}

bool TfrmPublic::SaveSettings(QString* error)
{
    Q_EMIT AboutToSaveSettings();
    m_settings.ShortCutApplic = ShortcutApplications.join(QStringLiteral("\r\n"));
    m_settings.ShortCutList = m_shortCuts->toText();
    return ::SaveSettings(m_settings, *m_systemIni, *m_configIni, error);
}

void TfrmPublic::LoadPrizes()
{
    ::LoadPrizes(m_prizes, *m_prizeIni, &PresetWinnerNames);
}

bool TfrmPublic::SavePrizes(QString* error)
{
    PresetWinnerNames = BuildPresetWinnerNames(m_prizes);
    return ::SavePrizes(m_prizes, *m_prizeIni, error);
}

bool TfrmPublic::FlushPrizeFile(QString* error)
{
    return ::FlushPrizeFile(*m_prizeIni, error);
}

bool TfrmPublic::ExportLastWinners(QString* error)
{
    if (!databaseOpen()) {
        if (error) {
            *error = QStringLiteral("数据库没有打开");
        }
        return false;
    }
    const TWinnerStore winners(*m_database);
    return TWinnerTextExport::ExportLastWinners(winners, m_settings.AutoExportPath, m_settings.AutoExportMode,
                                                QDateTime::currentDateTime(), error);
}

bool TfrmPublic::CompactDatabase(QString* error)
{
    if (!m_database) {
        return false;
    }
    return m_database->CompactDatabase(error);
}

QString TfrmPublic::SkinFile(const QString& fileName)
{
    if (m_settings.ThemeSkin > m_themeSkins.size() - 1) {
        m_settings.ThemeSkin = 0;
    }
    const int skin = m_settings.ThemeSkin;
    if (skin < m_themeSkins.size()) {
        const QString path = m_paths.SkinsPath + m_themeSkins.at(skin).Folder + fileName;
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return m_paths.SkinsPath + QStringLiteral("Default/") + fileName;
}

QStringList TfrmPublic::ListFolderFiles(const QString& folder, int kind)
{
    // ".ogg" and ".mod" play as well as the others and can be picked into the
    // music folders, so they are listed with the sounds.
    // EMF and WMF pictures have no reader here: listed, they would show blank.
    static const QStringList kPictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                          QStringLiteral("ico"), QStringLiteral("png"),  QStringLiteral("gif")};
    static const QStringList kSounds = {QStringLiteral("wav"), QStringLiteral("mid"), QStringLiteral("mp3"),
                                        QStringLiteral("ogg"), QStringLiteral("mod")};
    QStringList result;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& fi : entries) {
        const QString name = fi.fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toLower();
        bool take = false;
        switch (kind) {
        case 0:
            take = dot >= 0 && kPictures.contains(ext);
            break;
        case 1:
            take = dot >= 0 && kSounds.contains(ext);
            break;
        case 2:
            take = dot < 0;
            break;
        default:
            break;
        }
        if (take) {
            result << name;
        }
    }
    return result;
}

QStringList TfrmPublic::ListSoundChoices(const QString& folder)
{
    QStringList list = ListFolderFiles(folder, 1);
    list.prepend(QStringLiteral("[禁用]"));
    return list;
}

QStringList TfrmPublic::ListSubfolders(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString TfrmPublic::RepeatText(const QString& text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}
