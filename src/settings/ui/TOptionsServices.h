// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/migrate/TProgramMigration.h"
#include "core/settings/TSystemSettings.h"
#include "core/ui/TMessageHooks.h"
#include "signin/ui/TSignInOptionsPage.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class IAudioPlayer;
class IOptionsHost;
class QWidget;
class TAEffect;
class TFont;
class TfrmPrizeEdit;

// What "系统选项设置" is given by the program that opens it: the windows and
// painters that live above it. Each may be missing; the button that needs one
// then says why it does nothing.
struct TOptionsServices
{
    // Opens the scene designer on a template; true when the template was
    // saved. backgroundPicture: the one chosen in the dialog, saved or not.
    using TDesignerLauncher =
        std::function<bool(QWidget* parent, const QString& templateName, const QString& backgroundPicture)>;
    // Edits an effect in place, previewed with the text's font; true on OK.
    // The font goes in and out too: the effect editor has its own font button.
    using TEffectEditor = std::function<bool(QWidget* parent, TFont& font, TAEffect& effect)>;
    // The winner window's list painted from the looks in the settings: one
    // section laid out for width.
    using TWinnerListPainter = std::function<QImage(const TSystemSettings& looks, const QString& customMediaPath,
                                                    const QString& title, const QStringList& names, int width)>;
    // The draw screen with this template and background; null when no scene
    // could be made. failure: the scene's last complaint.
    using TScenePainter =
        std::function<QPixmap(const QString& templateName, const QString& backgroundPicture, QString* failure)>;

    IOptionsHost* host = nullptr;
    TfrmPrizeEdit* prizeEditor = nullptr;
    IAudioPlayer* player = nullptr;
    TDesignerLauncher designer;
    TEffectEditor effectEditor;
    TWinnerListPainter winnerListPainter;
    TScenePainter scenePainter;
    // The guest sign-in service the sign-in page restarts after a save.
    TSignInServiceHooks signIn;
};

// The questions, messages and file choosers the pages ask through; tests
// answer them.
struct TOptionsPrompts
{
    using TShow = TShowMessage;
    using TConfirm = TConfirmQuestion;
    using TInput = std::function<bool(const QString& caption, const QString& prompt, QString& text)>;
    // File dialogs: caption, filter, proposed name (save only); empty when
    // cancelled.
    using TSaveChooser = std::function<QString(const QString& caption, const QString& filter, const QString& proposed)>;
    using TOpenChooser = std::function<QString(const QString& caption, const QString& filter)>;
    // Shows a long text (the conversion report) the operator reads and scrolls.
    using TReportViewer = std::function<void(const QString& title, const QString& text)>;
    // Where the import of a Windows-era pack reads the old database from.
    using TMigrationSource = decltype(TMigrationOptions::openSource);

    TShow show;
    TConfirm confirm;
    TInput input;
    TSaveChooser saveChooser;
    TOpenChooser openChooser;
    TReportViewer reportViewer;
    TMigrationSource migrationSource;
    std::function<int()> screenCount;
};
