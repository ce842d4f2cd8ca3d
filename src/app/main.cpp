// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TBassPlay.h"
#include "audio/TPlayerSettingsLink.h"
#include "audio/ui/TfrmBassPlayer.h"
#include "core/TfrmPublic.h"
#include "core/ui/TSharedDialogs.h"
#include "designer/inspector/TfrmDFFontEffectEditDlg.h"
#include "designer/ui/TfrmMainDesigner.h"
#include "lists/ui/TfrmListDataEdit.h"
#include "mainwin/ui/IMainScene.h"
#include "mainwin/ui/TfrmMain.h"
#include "mainwin/ui/TfrmMarqueeWinner.h"
#include "prizes/ui/TTemporaryPrize.h"
#include "prizes/ui/TfrmPrizeEdit.h"
#include "render/CjkFonts.h"
#include "render/TAFont.h"
#include "winners/ui/TfrmWinnerListEdit.h"
#include "settings/ui/TAccessDialogs.h"
#include "settings/ui/TfrmInputPassword.h"
#include "settings/ui/TfrmSetup.h"
#include "mainwin/ui/TMainBottomBar.h"
#include "signin/ui/TSignInController.h"
#include "signin/ui/TSignInOptionsPage.h"
#include "signin/ui/TfrmSignInWall.h"

#include <QApplication>
#include <QPainter>
#include <QSplashScreen>
#include <QtDebug>

#include <optional>

static QPixmap productPicture()
{
    QPixmap pm(480, 240);
    pm.fill(QColor(0x80, 0, 0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = QApplication::font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xFF, 0xD7, 0x00));
    p.drawText(pm.rect(), Qt::AlignCenter, QApplication::applicationDisplayName());
    return pm;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvala"));
    QApplication::setApplicationDisplayName(QStringLiteral("朔弦全能抽奖软件"));

    // Stored settings name Windows faces ("宋体", "黑体"); map them to the
    // installed CJK faces before anything draws text.
    TAFont::InstallFaceSubstitutions();
    // The windows' own texts (list manager, import preview, grids) fall back
    // to the same CJK faces as the stage, so a rare name is drawn there too.
    QFont appFont = QApplication::font();
    AddCjkFallbacks(appFont);
    QApplication::setFont(appFont);
    // Standard buttons and Qt's own dialogs (file dialogs too) in Chinese.
    if (QString error; !TSharedDialogs::InstallQtTranslations(&error)) {
        qWarning().noquote() << error;
    }

    // The data folder: the program's own folder when it is writable, else the
    // user's data folder, or the one named with --appdir.
    QStringList arguments = QCoreApplication::arguments();
    QString folderError;
    if (!TAppPaths::selectForProcess(arguments, &folderError)) {
        TSharedDialogs::ShowMsg(folderError);
        return 1;
    }
    // "--design TEMPLATE" opens the template designer instead of the draw.
    std::optional<QString> designTemplate;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--design" || a.startsWith(u"--design=")) {
            const QString name = a == u"--design" ? arguments.value(i + 1) : a.mid(9);
            if (name.isEmpty()) {
                TSharedDialogs::ShowMsg(QStringLiteral("--design 后面缺少模板名称"));
                return 1;
            }
            designTemplate = name;
            break;
        }
    }
    TfrmPublic dataModule(TAppPaths::currentFolder());

    QSplashScreen splash(productPicture());
    splash.show();
    QApplication::processEvents();

    // The one player of the program, owned by the data module. A machine
    // without sound still runs the draw: the main window's bottom bar tells
    // the operator (InitMessage) until a later sound finds a device.
    auto* player = new TBassPlay(&dataModule);
    player->Initialize();
    player->SetEqualizer(true);
    new TPlayerSettingsLink(dataModule, *player);

    if (!dataModule.Startup()) {
        splash.hide();
        TSharedDialogs::ShowMsg(dataModule.startupErrors().join(u'\n'));
        if (!dataModule.ownsFolder() || !dataModule.databaseOpen()) {
            return 1;
        }
    }

    // The windows are created once, the main window first, and reused.
    TfrmMain mainWindow(dataModule, player);
    TfrmMarqueeWinner winnerWindow(dataModule, &mainWindow, player);
    mainWindow.AttachWinnerWindow(&winnerWindow);
    TfrmBassPlayer playerWindow(player, dataModule.paths().MusicPath);
    playerWindow.AttachToMainWindow(mainWindow);
    TfrmListDataEdit listEditor(dataModule, &mainWindow);
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::UserListEdit, [&listEditor]() { listEditor.exec(); });
    TfrmPrizeEdit prizeEditor(dataModule, &mainWindow);
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::AddTempPrize, [&mainWindow, &prizeEditor]() {
        if (IMainScene* scene = mainWindow.scene()) {
            AddTemporaryPrize(prizeEditor, *scene, [](const QString& text) { TSharedDialogs::ShowMsg(text); });
        } else {
            TSharedDialogs::ShowMsg(QStringLiteral("抽奖任务不可用"));
        }
    });
    TfrmWinnerListEdit winnerEditor(dataModule, &mainWindow);
    // Invalidated places count again on the draw screen.
    winnerEditor.setRefreshHandler([&mainWindow]() {
        if (mainWindow.scene()) {
            mainWindow.scene()->RefreshPrize();
        }
    });
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::WinningListEdit, [&winnerEditor]() { winnerEditor.exec(); });
    TfrmSetup setupDialog(dataModule, &mainWindow, &prizeEditor, player, &mainWindow);
    setupDialog.setShowPlayer([&playerWindow]() { playerWindow.ShowPlayer(); });
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::Setup, [&setupDialog]() { setupDialog.exec(); });
    // Guest sign-in: the service runs while the folder's settings say so and
    // stops with the program; the bottom bar says where it runs.
    TSignInController signIn(dataModule.paths(), [&dataModule]() { return dataModule.settings().MainTitle; });
    QObject::connect(&signIn, &TSignInController::StatusChanged, mainWindow.bottomBar(),
                     &TMainBottomBar::setServiceNotice);
    TSignInOptionsPage::SetServiceHooks([&signIn](QString* error) { return signIn.Apply(error); },
                                        [&signIn]() { return signIn.statusText(); });
    TfrmSignInWall signInWall(dataModule, signIn);
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::SignInWall, [&signInWall]() { signInWall.ShowWall(); });
    // Password prompts, the screen lock and the shortcut applications.
    auto* accessDialogs = new TAccessDialogs(dataModule, mainWindow, player);
    TfrmMainDesigner::InstallDataModule(&dataModule);
    TfrmSetup::SetDesignerLauncher(&TfrmMainDesigner::DesignTemplate);
    TfrmSetup::SetEffectEditor([](QWidget* parent, const TFont& font, TAEffect& effect) {
        TfrmDFFontEffectEditDlg dialog(parent);
        dialog.SetFontAndEffect(font, effect);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        effect = dialog.Effect();
        return true;
    });

    if (designTemplate) {
        // The same guard as the options dialog the designer is normally
        // opened from.
        splash.close();
        int rc = 0;
        if (dataModule.settings().AdminPassword.isEmpty()
            || accessDialogs->inputPassword()->AskPassword(TPasswordMode::pmAdmin)) {
            TfrmMainDesigner::DesignTemplate(nullptr, *designTemplate);
        } else {
            rc = 1;
        }
        dataModule.Shutdown();
        player->Stop();
        return rc;
    }

    // Hidden before the login question and the message loop.
    splash.close();
    if (!mainWindow.Start()) {
        dataModule.Shutdown();
        player->Stop();
        return 0;
    }

    if (QString error; !signIn.Apply(&error)) {
        TSharedDialogs::ShowMsg(QStringLiteral("签到服务未能启动：%1").arg(error));
    }
    const int rc = app.exec();
    signIn.Stop();
    TSignInOptionsPage::SetServiceHooks({}, {});
    dataModule.Shutdown();
    player->Stop();
    return rc;
}
