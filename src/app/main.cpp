// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TBassPlay.h"
#include "audio/TPlayerSettingsLink.h"
#include "audio/ui/TfrmBassPlayer.h"
#include "core/TfrmPublic.h"
#include "core/ui/TSharedDialogs.h"
#include "designer/inspector/TfrmDFFontEffectEditDlg.h"
#include "designer/ui/TfrmMainDesigner.h"
#include "draw/task/TDrawStartup.h"
#include "lists/ui/TfrmListDataEdit.h"
#include "mainwin/ui/IMainScene.h"
#include "mainwin/ui/TMainBottomBar.h"
#include "mainwin/ui/TMainWindowHost.h"
#include "mainwin/ui/TWinnerListPreview.h"
#include "mainwin/ui/TfrmMain.h"
#include "mainwin/ui/TfrmMarqueeWinner.h"
#include "prizes/ui/TTemporaryPrize.h"
#include "prizes/ui/TfrmPrizeEdit.h"
#include "render/CjkFonts.h"
#include "render/TAFont.h"
#include "settings/ui/TAccessDialogs.h"
#include "settings/ui/TfrmInputPassword.h"
#include "settings/ui/TfrmSetup.h"
#include "signin/ui/TSignInController.h"
#include "signin/ui/TfrmSignInWall.h"
#include "winners/ui/TfrmWinnerListEdit.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QSplashScreen>
#include <QtDebug>

#include <clocale>
#include <langinfo.h>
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

// Qt's own dialogs name file types and format sizes and dates in the system
// locale Qt reads from the environment when the application starts. The
// program's texts are Chinese, so on a machine set to another language Qt is
// shown zh_CN while it starts; afterwards the environment is put back, so the
// C library and the programs it starts keep the machine's locale.
class TChineseLocaleForQt
{
public:
    TChineseLocaleForQt()
    {
        m_hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
        m_lcAll = qgetenv("LC_ALL");
        QByteArray effective = m_lcAll;
        for (const char* name : {"LC_MESSAGES", "LANG"}) {
            if (effective.isEmpty()) {
                effective = qgetenv(name);
            }
        }
        m_changed = !effective.startsWith("zh");
        if (m_changed) {
            qputenv("LC_ALL", "zh_CN.UTF-8");
        }
    }

    // After the application object exists.
    void settle()
    {
        if (m_changed) {
            // Qt keeps the locale it read here for the whole run.
            (void)QLocale::system().name();
            if (m_hadLcAll) {
                qputenv("LC_ALL", m_lcAll);
            } else {
                qunsetenv("LC_ALL");
            }
            std::setlocale(LC_ALL, "");
            // As Qt does at start: the C library's texts stay UTF-8.
            if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
                std::setlocale(LC_CTYPE, "C.UTF-8");
            }
        }
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }

private:
    QByteArray m_lcAll;
    bool m_hadLcAll = false;
    bool m_changed = false;
};

int main(int argc, char** argv)
{
    TChineseLocaleForQt chineseLocale;
    QApplication app(argc, argv);
    chineseLocale.settle();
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

    if (!TDrawStartup::Start(dataModule)) {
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
    mainWindow.AttachPlayerWindow(playerWindow);
    TfrmListDataEdit listEditor(dataModule, &mainWindow);
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::UserListEdit, [&listEditor]() { listEditor.exec(); });
    TfrmPrizeEdit prizeEditor(dataModule, &mainWindow);
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::AddTempPrize, [&mainWindow, &prizeEditor]() {
        if (IMainScene* scene = mainWindow.scene()) {
            AddTemporaryPrize(prizeEditor, scene->draw(), [](const QString& text) { TSharedDialogs::ShowMsg(text); });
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
    // Guest sign-in: the service runs while the folder's settings say so and
    // stops with the program; the bottom bar says where it runs.
    TSignInController signIn(dataModule.paths(), [&dataModule]() { return dataModule.settings().MainTitle; });
    QObject::connect(&signIn, &TSignInController::StatusChanged, mainWindow.bottomBar(),
                     &TMainBottomBar::setServiceNotice);
    // The options and access dialogs reach the main window through this.
    TMainWindowHost mainHost(mainWindow);
    TOptionsServices optionServices;
    optionServices.host = &mainHost;
    optionServices.prizeEditor = &prizeEditor;
    optionServices.player = player;
    optionServices.designer = [&dataModule](QWidget* parent, const QString& templateName,
                                            const QString& backgroundPicture) {
        return TfrmMainDesigner::DesignTemplate(dataModule, parent, templateName, backgroundPicture);
    };
    optionServices.effectEditor = &TfrmDFFontEffectEditDlg::Edit;
    optionServices.winnerListPainter = &WinnerListPreview;
    optionServices.scenePainter = [&dataModule, player](const QString& templateName, const QString& background,
                                                        QString* failure) {
        return PaintScenePreview(dataModule, player, templateName, background, failure);
    };
    optionServices.signIn = {[&signIn](QString* error) { return signIn.Apply(error); },
                             [&signIn]() { return signIn.statusText(); }};
    TfrmSetup setupDialog(dataModule, std::move(optionServices), &mainWindow);
    setupDialog.setShowPlayer([&playerWindow, &setupDialog]() { playerWindow.ShowPlayerOver(&setupDialog); });
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::Setup, [&setupDialog]() { setupDialog.exec(); });
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::PrizeSetup, [&setupDialog]() {
        setupDialog.ShowPrizePage();
        setupDialog.exec();
    });
    TfrmSignInWall signInWall(dataModule, signIn);
    mainWindow.SetDialogHandler(TfrmMain::TMainDialog::SignInWall, [&signInWall]() { signInWall.ShowWall(); });
    // Password prompts, the screen lock and the shortcut applications.
    auto* accessDialogs = new TAccessDialogs(dataModule, mainWindow, mainHost, player);
    AttachAccessDialogs(mainWindow, *accessDialogs);

    if (designTemplate) {
        // The same guard as the options dialog the designer is normally
        // opened from.
        splash.close();
        int rc = 0;
        if (dataModule.settings().AdminPassword.isEmpty()
            || accessDialogs->inputPassword()->AskPassword(TPasswordMode::pmAdmin)) {
            TfrmMainDesigner::DesignTemplate(dataModule, nullptr, *designTemplate,
                                             dataModule.settings().BackgroundPicture);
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
    dataModule.Shutdown();
    player->Stop();
    return rc;
}
