// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TAppPaths.h"
#include "core/prizes/TPrize.h"
#include "core/settings/TSystemSettings.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class TFolderLock;
class TIniFileEx;
class TShortCutList;
class TLotteryDatabase;

struct TThemeSkin
{
    QString Name;
    QString Folder; // folder name followed by "/"
};

// The shared data module: lives for the whole run and owns the folder
// layout, the three settings files, the database connection and the shared
// lists. It is a plain object, not a window, so tests can create and destroy
// it freely; dialogs and message boxes belong to the ui layer.
class TfrmPublic : public QObject
{
    Q_OBJECT

public:
    explicit TfrmPublic(const QString& appFolder, QObject* parent = nullptr);
    ~TfrmPublic() override;

    // Settles a round that was interrupted before the program died (its
    // winners stored but not counted, or the reverse); lines describe what
    // was repaired. The draw task supplies it: see TDrawStartup.
    using TRoundRecovery = std::function<bool(TfrmPublic& data, QStringList* repaired, QString* error)>;

    // Runs the start-up sequence: the folder lock, the history, the settings
    // and prize files, the database, then `recover`, then the check of the
    // prize file against the stored winners. Returns false when a step
    // failed; the errors collected on the way are in startupErrors(). Steps
    // after a failed database step do not run. Programs start through
    // TDrawStartup::Start, which passes the draw task's recovery.
    bool Startup(const TRoundRecovery& recover);
    const QStringList& startupErrors() const { return m_startupErrors; }
    // False when Startup found the program folder held by another copy (or
    // read-only): this copy then reads nothing and writes nothing, at exit
    // neither, and must end.
    bool ownsFolder() const;

    const TAppPaths& paths() const { return m_paths; }

    // (Re)creates the three settings file objects; unsaved changes are
    // dropped. Load errors are added to startupErrors().
    bool OpenSettingsFiles();
    TIniFileEx* SystemIni() const { return m_systemIni.get(); }
    TIniFileEx* ConfigIni() const { return m_configIni.get(); }
    TIniFileEx* PrizeIni() const { return m_prizeIni.get(); }

    TLotteryDatabase* database() const { return m_database.get(); }
    bool databaseOpen() const;

    // Flushes and saves what belongs to the run; called once at exit and by
    // the destructor when nobody called it.
    void Shutdown();

    // The settings record and the prizes, installed process-wide while this
    // module lives.
    TSystemSettings& settings() { return m_settings; }
    TPrizes& prizes() { return m_prizes; }
    // The 28 hot keys, loaded from the setting "ShortCutList".
    TShortCutList& shortCuts() { return *m_shortCuts; }

    // Settings and prizes from and to their files.
    void LoadSettings();
    bool SaveSettings(QString* error = nullptr);
    void LoadPrizes();
    bool SavePrizes(QString* error = nullptr);
    bool FlushPrizeFile(QString* error = nullptr);

    // Writes "中奖名单.txt" of the latest winners into "AutoExportPath" as
    // "AutoExportMode" selects; a locked file is skipped silently.
    bool ExportLastWinners(QString* error = nullptr);
    // Rebuilds the database file; the connection is open again afterwards.
    bool CompactDatabase(QString* error = nullptr);

    // Skin lookups: the chosen skin's file when it exists, otherwise the
    // Default skin's. An out-of-range "ThemeSkin" is reset to 0.
    QString SkinFile(const QString& fileName);
    const QList<TThemeSkin>& ThemeSkins() const { return m_themeSkins; }
    void RebuildThemeSkins();

    // Folder listings. Files come in the order the file system returns them;
    // subfolders are sorted by name so the skin order is the same everywhere.
    // Kind 0 pictures, 1 sounds, 2 files without an extension.
    static QStringList ListFolderFiles(const QString& folder, int kind);
    static QStringList ListSoundChoices(const QString& folder);
    static QStringList ListSubfolders(const QString& folder);
    static QString RepeatText(const QString& text, int count);

    QStringList HistoryLines;
    QStringList PresetWinnerNames;
    QStringList PrizeGroupIds;
    QStringList ShortcutApplications;

Q_SIGNALS:
    // Around the settings record's trips to and from its files, so the
    // objects that keep part of it (the audio player) can follow.
    void SettingsLoaded();
    void AboutToSaveSettings();

private:
    bool openDatabase();
    void recoverInterruptedRound(const TRoundRecovery& recover);
    void checkPrizesAgainstWinners();

    TAppPaths m_paths;
    std::unique_ptr<TFolderLock> m_folderLock;
    std::unique_ptr<TIniFileEx> m_systemIni;
    std::unique_ptr<TIniFileEx> m_configIni;
    std::unique_ptr<TIniFileEx> m_prizeIni;
    std::unique_ptr<TLotteryDatabase> m_database;
    TSystemSettings m_settings;
    TPrizes m_prizes;
    std::unique_ptr<TShortCutList> m_shortCuts;
    QList<TThemeSkin> m_themeSkins;
    QStringList m_startupErrors;
    bool m_started = false;
    bool m_shutDown = false;
};
