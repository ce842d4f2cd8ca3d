// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

#include <optional>

// Every user setting of the program, one field per key of "corvala.ini" and
// "config.ini". Fields named like keys hold the key's value; a quint8 field is
// a "byte" setting (values outside 0..255 in a file wrap modulo 256 when read).
// Fonts and effects stay in their stored texts so the base library does not
// need the renderer; the draw screen converts them where it draws.
//
// The data module owns one record; whoever needs it is handed it.
struct TSystemSettings
{
    // The screen resolution the default font texts are written for.
    static constexpr int kDefaultPixelsPerInch = 96;

    // "corvala.ini", section "%System%": security and sound. Passwords hold
    // their stored form: empty, an Argon2id hash, or (from an older file until
    // the next save) plain text. See TPasswordHash.
    QString UserPassword;
    QString AdminPassword;
    bool AutoLockEnabled = false;
    bool LoginAuthenticate = false;
    bool ExitAuthenticate = false;
    bool NewTaskAuthenticate = false;
    bool UserListAuthenticate = false;
    QTime LockWaitTime = QTime(0, 10, 0);
    float SoundVolume = 1.0f;
    QString SoundEffect;

    // "config.ini", section "%General%".
    quint8 ThemeSkin = 0;
    QString HideSceneObjects;
    QString SceneTextOption;
    int ThemeSkinHue = 0;
    QString BackgroundPicture = QStringLiteral("红色喜庆.jpg");
    quint8 BackPictureMode = 0;
    quint8 HideTaskBar = 0;
    QString MainTitle = DefaultMainTitle();
    QString SubTitle = QStringLiteral("抽 奖 仪 式");
    QString SceneTemplate = QStringLiteral("模板样式01(经典)");
    quint8 LotteryDispMode = 0;
    bool CaptionVisible = true;
    quint8 RefreshSpeed = 25;
    int MaxDisplayCount = 10000;
    quint8 ExpandDisplayArea = 0;
    QString TextListFont;
    QString TextListEffect;
    int TextListColor = 0;
    quint8 TextListAlpha = 10;
    quint8 TextListSpacing = 2;
    quint8 TextListAlign = 0;
    quint8 TextListLayout = 0;
    int TextListOffsetX = 0;
    int TextListOffsetY = 0;
    bool ReplaceEnabled = false;
    bool InterceptEnabled = false;
    quint8 ReplaceStart = 0;
    quint8 ReplaceEnd = 0;
    quint8 InterceptStart = 0;
    quint8 InterceptEnd = 0;
    QString ReplaceChar = QStringLiteral("*");
    bool WinnerListNotFormat = false;
    quint8 LotteryOrder = 0;
    bool EachWinningOnce = true;
    QString DefaultPicture = QStringLiteral("[默认图片].png");
    bool RandomDefaultList = true;
    quint8 SpecificSwitchMode = 0;
    bool AutoDelSpecificList = false;
    QString WinnerListFont;
    QString WinnerTitleFont;
    QString WinnerListEffect;
    QString WinnerTitleEffect;
    int WinnerListColor1 = 0;
    int WinnerListColor2 = 0;
    quint8 WinnerListAlpha1 = 10;
    quint8 WinnerListAlpha2 = 3;
    int WinnerTitleColor1 = 4227327;
    int WinnerTitleColor2 = 255;
    quint8 WinnerTitleAlpha = 80;
    quint8 WinnerTitleStyle = 1;
    quint8 WinnerListStyle = 0;
    int WinnerBackColor = 128;
    quint8 WinnerBackAlpha = 20;
    quint8 WinnerListKind = 0;
    quint8 WinnerListMode = 0;
    quint8 WinnerListMaxCols = 5;
    quint8 WinnerListAlign = 0;
    bool WinnerListRecNo = false;
    quint8 WinnerListRollStep = 1;
    quint8 WinnerListWidthR = 80;
    quint8 WinnerListHeightR = 60;
    int WinnerListX = 0;
    int WinnerListY = 30;
    int WinnerListImageWidth = 320;
    bool WinnerListCaptionVisible = true;
    bool WinnerListTopSotp = false;
    quint8 WinnerTitleFormat = 0;
    QString WinnerTopPicture;
    QString WinnerBottomPicture;
    QString StartMusic = QStringLiteral("worldcup.mp3");
    QString EndMusic = QStringLiteral("dong.wav");
    QString WinnerMusic = QStringLiteral("背景音乐1.mp3");
    QString BackMusic;
    bool BackMusicLoop = false;
    bool AutoPrintEnabled = false;
    quint8 AutoPrintMode = 0;
    int AutoPrintCopies = 1;
    bool AutoExportEnabled = false;
    quint8 AutoExportMode = 0;
    QString AutoExportPath = DefaultAutoExportPath();
    bool AutoStopEnabled = false;
    QTime AutoStopTime = QTime(0, 0, 5);
    // A missing key keeps the value the record already has.
    bool NotContinueState = false;
    int StopMinInterva = 0;
    int ContinueMinInterval = 0;
    // Rounds drawn from a committed seed that anyone can redo afterwards.
    bool VerifiableDraw = false;
    // The list the list manager showed last; it opens on it again.
    int LastGroupID = 1;

    // "config.ini", section "%System%". The hot keys and the shortcut
    // applications stay in their stored texts; their tables parse them.
    bool HidePrizeAdvancedBt = false;
    QString ShortCutList;
    QString ShortCutApplic;

    // Not stored: the options dialog switches the draw screen to the second
    // monitor for the current run only.
    bool ExpandMonitor = false;

    // The main title of a fresh installation, kept enciphered in the program.
    static QString DefaultMainTitle();
    static QString DefaultAutoExportPath();

    // Fills the empty font and effect texts (rolling list, winner list and
    // title) with the program's default looks.
    void ApplyDefaultLooks(int pixelsPerInch = kDefaultPixelsPerInch);

    // The masking and cutting shown on every candidate text of the draw.
    // Positions are 1-based UTF-16 characters, so a Chinese character is one.
    QString FormatDrawText(const QString& text) const;

    // Position 1..7 of "HideSceneObjects": true when that element is hidden.
    bool SceneObjectHidden(int position) const;
    void SetSceneObjectHidden(int position, bool hidden);

    // The positions of "SceneTextOption".
    enum TSceneTextOptionPosition {
        stoTitleFormat = 1, // how the title shows the prize and its places
        stoPrizeNameFormat = 2, // 1: the prize name without its "奖品:" label
        stoNeutralWording = 3, // 1: 抽取/抽中名单/项目 in place of 抽奖/中奖名单/奖项
    };
    // The captions use the neutral wording (position 3 is 1).
    bool NeutralWording() const;
    // The prize name shows without its "奖品:" label: position 2 asks for it,
    // and the neutral wording drops the label too.
    bool BriefPrizeName() const;
    // The rolling list's tick in ms from "RefreshSpeed": 1000 / (speed + 2),
    // halves to even as the stored speeds were tuned with (62 ms at 14).
    int RollingInterval() const;

    // Position 1..3 of "SceneTextOption" as a number (a missing position is
    // 0). A character that is not a hexadecimal digit gives no value and the
    // reason in error.
    std::optional<int> SceneTextOptionAt(int position, QString* error = nullptr) const;
    // Stores value (0..15) at the position; false for anything else.
    bool SetSceneTextOption(int position, int value);
};
