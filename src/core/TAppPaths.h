// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
    QString PrizeFile; // "prizes.cfg"

    static TAppPaths forFolder(const QString& appFolder);

    // The files the program replaces as a whole (through a temporary file
    // beside each), the draw's recovery note included.
    QStringList replacedFiles() const;

    // Creates any missing folder of the layout; a fresh copy of the program
    // may come without its empty folders.
    bool ensureFolders(QString* error = nullptr) const;

    // The folder this process works in, chosen once at start by
    // selectForProcess; before that, the executable's folder.
    static QString currentFolder();
    static void setCurrentFolder(const QString& folder);

    // Takes "--appdir DIR" (or "--appdir=DIR") out of args, chooses the data
    // folder for this run, creates and seeds it, and makes it the current
    // folder. False with a message when the folder cannot be used.
    static bool selectForProcess(QStringList& args, QString* error);
};

// How the program came to its data folder.
enum class TFolderMode {
    fmPortable, // the program's own folder, writable: a copy on a stick or the build tree
    fmInstalled, // the program's folder is read-only: the user's data folder
    fmExplicit, // chosen with --appdir
};

struct TDataFolderChoice
{
    TFolderMode mode = TFolderMode::fmPortable;
    QString folder; // the writable program folder of this run
    QString seedFolder; // shipped media copied into folder on first start; empty for none
};

// What the choice is made from. programFolder is the executable's folder;
// installedMediaFolder the read-only media of an installed copy
// (share/corvala beside bin/); userFolder the per-user data folder.
struct TDataFolderInputs
{
    QString programFolder;
    QString installedMediaFolder;
    QString userFolder;
    QString explicitFolder;
    std::function<bool(const QString&)> isWritable; // defaults to IsWritableFolder
};

// The folders below a program folder that ship with the program and are
// copied into a fresh data folder.
const QStringList& ShippedFolders();

// True when a file can be created in the folder (tried, not guessed from the
// permission bits: a read-only mount or a CD keeps them).
bool IsWritableFolder(const QString& folder);

TDataFolderChoice ChooseDataFolder(const TDataFolderInputs& inputs);

// Creates the chosen folder and copies in every shipped folder that it does
// not hold yet. Each folder is copied under a temporary name and renamed
// when complete, so an interrupted first start is simply redone.
bool SeedDataFolder(const TDataFolderChoice& choice, QString* error);
