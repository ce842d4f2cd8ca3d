// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAppPaths.h"

#include <QDir>
#include <QFileInfo>

TAppPaths TAppPaths::forFolder(const QString& appFolder)
{
    TAppPaths p;
    QString app = QDir::cleanPath(QFileInfo(appFolder).absoluteFilePath());
    if (!app.endsWith(u'/')) {
        app += u'/';
    }
    p.AppPath = app;
    p.MediaPath = app + QStringLiteral("Media/");
    p.SystemMediaPath = p.MediaPath + QStringLiteral("Systems/");
    p.CustomMediaPath = p.MediaPath + QStringLiteral("Custom/");
    p.SkinsPath = app + QStringLiteral("Skins/");
    p.PrizePath = app + QStringLiteral("Prize/");
    p.TemplatePath = app + QStringLiteral("Template/");
    p.MusicPath = app + QStringLiteral("Music/");
    p.StartMusicPath = p.MusicPath + QStringLiteral("Start/");
    p.EndMusicPath = p.MusicPath + QStringLiteral("End/");
    p.DataPath = app + QStringLiteral("Data/");
    p.DatabaseFile = p.DataPath + QStringLiteral("Corvadata.db");
    p.HistoryFile = app + QStringLiteral("History.txt");
    p.SystemFile = app + QStringLiteral("corvala.ini");
    p.ConfigFile = app + QStringLiteral("config.ini");
    p.PrizeFile = app + QStringLiteral("prizes.cfg");
    return p;
}

bool TAppPaths::ensureFolders(QString* error) const
{
    const QString folders[] = {MediaPath, SystemMediaPath, CustomMediaPath, SkinsPath + QStringLiteral("Default/"),
                               PrizePath, TemplatePath,    MusicPath,       StartMusicPath,
                               EndMusicPath, DataPath};
    for (const QString& f : folders) {
        if (!QDir().mkpath(f)) {
            if (error) {
                *error = QStringLiteral("无法创建文件夹：%1").arg(f);
            }
            return false;
        }
    }
    return true;
}

QStringList TAppPaths::replacedFiles() const
{
    return {SystemFile, ConfigFile, PrizeFile, HistoryFile, DataPath + QStringLiteral("DrawJournal.txt")};
}
