// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The program's folder layout. Every folder is absolute and ends with "/";
// the layout is fixed at start and never changes during a run.
struct TAppPaths
{
    QString AppPath;
    QString MediaPath;
    QString SystemMediaPath;
    QString CustomMediaPath;
    QString SkinsPath;
    QString PrizePath;
    QString TemplatePath;
    QString MusicPath;
    QString StartMusicPath;
    QString EndMusicPath;
    QString DataPath;

    QString DatabaseFile;
    QString HistoryFile;
    QString SystemFile; // "corvala.ini": security and sound
    QString ConfigFile; // "config.ini": everything else
    QString PrizeFile;  // "prizes.cfg"

    static TAppPaths forFolder(const QString& appFolder);

    // The files the program replaces as a whole (through a temporary file
    // beside each), the draw's recovery note included.
    QStringList replacedFiles() const;

    // Creates any missing folder of the layout; a fresh copy of the program
    // may come without its empty folders.
    bool ensureFolders(QString* error = nullptr) const;
};
