// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogScript.h"
#include "MainWindowFixture.h"
#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"
#include "mainwin/ui/TMainWindowHost.h"
#include "render/ui/TMenubar.h"
#include "settings/ui/TAccessDialogs.h"
#include "settings/ui/TfrmInputPassword.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Dialog = TfrmMain::TMainDialog;

// Each test first writes the settings in data, then calls install. The access dialogs are built
// from those settings together with the window.
class AccessWiring : public MainWindowFixture
{
protected:
    // Creates the window, builds the host and TAccessDialogs around it and attaches them. Every
    // text meant for the operator is routed into `messages`, so the tests can read it.
    void install()
    {
        createWindow();
        host = std::make_unique<TMainWindowHost>(*window);
        access = new TAccessDialogs(*data, *window, *host, player.get());
        AttachAccessDialogs(*window, *access);
        access->setMessageFunc([this](const QString& text) { messages << text; });
    }
    std::unique_ptr<TMainWindowHost> host;
    TAccessDialogs* access = nullptr;
};

TEST_F(AccessWiring, LoginAsksAndThreeWrongEntriesEndTheProgram)
{
    data->settings().LoginAuthenticate = true;
    data->settings().UserPassword = QStringLiteral("user");
    install();
    // All three entries are typed in one step: the dialog stays open after each wrong entry, and
    // the third wrong one closes it, so Start returns false.
    whenModalShows([](QWidget* dialog) {
        typeAndPress(dialog, QStringLiteral("a"));
        typeAndPress(dialog, QStringLiteral("b"));
        typeAndPress(dialog, QStringLiteral("c"));
    });
    EXPECT_FALSE(window->Start());
    EXPECT_EQ(messages.last(), QStringLiteral("密码错误，你无权登陆！")) << "the refusal is told, not silent";

    // A second Start asks again with a fresh count, and the user password lets it start.
    whenModalShows([](QWidget* dialog) { typeAndPress(dialog, QStringLiteral("user")); });
    EXPECT_TRUE(window->Start());
}

TEST_F(AccessWiring, ExitAsksThePasswordAndStaysOpenOnCancel)
{
    data->settings().ExitAuthenticate = true;
    install();
    // The quit question is answered yes, so it is the Cancel in the password dialog alone that
    // keeps the window open.
    answer = true;
    whenModalShows([](QWidget* dialog) { typeAndPress(dialog, QString(), "btCancel"); });
    pressKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(questions, QStringList{QStringLiteral("确定退出抽奖系统？")});
    EXPECT_TRUE(window->isVisible());

    // Both passwords empty: the empty entry lets the operator out.
    whenModalShows([](QWidget* dialog) { typeAndPress(dialog, QString()); });
    pressKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AccessWiring, GuardedCommandsAskForTheRightPassword)
{
    data->settings().AdminPassword = QStringLiteral("admin");
    data->settings().UserPassword = QStringLiteral("user");
    data->settings().NewTaskAuthenticate = true;
    data->settings().UserListAuthenticate = true;
    install();
    int setupRuns = 0;
    int listRuns = 0;
    window->SetDialogHandler(Dialog::Setup, [&setupRuns]() { ++setupRuns; });
    window->SetDialogHandler(Dialog::UserListEdit, [&listRuns]() { ++listRuns; });
    // After install the guarded menu items are all enabled; the guard acts when they are used, not
    // by disabling them.
    for (const char16_t* item : {u"系统选项设置", u"抽奖名单管理", u"重新开始抽奖任务", u"锁定屏幕"}) {
        EXPECT_TRUE(window->menuItem(QString::fromUtf16(item))->isEnabled()) << QString::fromUtf16(item).toStdString();
    }

    QString label;
    // Schedules the next password dialog: it reads the prompt label and types the text. If the
    // dialog is still visible, which means the entry was wrong, it presses Cancel so that the
    // command ends.
    const auto answerWith = [&label](const QString& text) {
        whenModalShows([&label, text](QWidget* dialog) {
            label = dialog->findChild<QLabel*>(QStringLiteral("lbPrompt"))->text();
            // The user password only once; the rest is cancelled.
            typeAndPress(dialog, text);
            if (dialog->isVisible()) {
                typeAndPress(dialog, QString(), "btCancel");
            }
        });
    };
    answerWith(QStringLiteral("user"));
    pressKey(Qt::Key_X, Qt::ControlModifier);
    // Ctrl+X, the options, asks in administrator mode, as its label shows, so the user password
    // does not run the Setup handler.
    EXPECT_EQ(label, QStringLiteral("请输入系统管理密码："));
    EXPECT_EQ(setupRuns, 0) << "the user password does not open the options";
    answerWith(QStringLiteral("admin"));
    pressKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(setupRuns, 1);

    answerWith(QStringLiteral("user"));
    // Ctrl+C, the name list, also needs the administrator password.
    pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(listRuns, 0);
    answerWith(QStringLiteral("admin"));
    pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(listRuns, 1);

    scene->calls.clear();
    answerWith(QStringLiteral("user"));
    // Ctrl+N, restarting the task, uses the general prompt, so the user password is accepted and
    // RestartTask reaches the scene.
    pressKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(label, QStringLiteral("请输入验证密码："));
    EXPECT_EQ(scene->taskCalls(), QStringList{QStringLiteral("RestartTask")});
}

TEST_F(AccessWiring, FunctionKeysRunTheirShortcutApplications)
{
    install();
    // The template must exist in the template folder for the switch to run. TRemove deletes it
    // when the test leaves, even if a later ASSERT returns early.
    QFile templ(data->paths().TemplatePath + QStringLiteral("舞台"));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly)) << templ.fileName().toStdString();
    templ.close();
    // The run folder's template folder: the stand-in goes even when a check fails.
    struct TRemove
    {
        QString file;
        ~TRemove() { QFile::remove(file); }
    } removeTemplate{templ.fileName()};
    QTemporaryDir dir;
    const QString picture = dir.path() + QStringLiteral("/a=b.png");
    QFile(picture).open(QIODevice::WriteOnly);
    // The picture name holds "=", which checks that the key is still taken after the last "=" when
    // the line is run from a real key press.
    data->ShortcutApplications = {QStringLiteral("更换模板:舞台=F5"),
                                  QStringLiteral("更换背景:") + picture + QStringLiteral("=Ctrl+F6"),
                                  QStringLiteral("打开文件:") + dir.path() + QStringLiteral("/gone.ppt=F7")};
    scene->calls.clear();
    pressKey(Qt::Key_F5);
    pressKey(Qt::Key_F6, Qt::ControlModifier);
    pressKey(Qt::Key_F6); // bound to nothing
    EXPECT_EQ(scene->taskCalls(),
              (QStringList{QStringLiteral("SwitchTemplate 舞台"), QStringLiteral("SwitchBackground ") + picture}));
    // The missing document is reported once, naming the file, and makes no scene call.
    pressKey(Qt::Key_F7);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().endsWith(QStringLiteral("gone.ppt\"不存在！")));

    // A template that is not there is told, and the scene keeps its look.
    data->ShortcutApplications = {QStringLiteral("更换模板:没有=F5")};
    scene->calls.clear();
    pressKey(Qt::Key_F5);
    EXPECT_TRUE(scene->taskCalls().isEmpty());
    EXPECT_EQ(messages.last(), QStringLiteral("场景模板\"没有\"不存在！"));
}

// ARGDUMP_PATH is the helper program, which writes each argument after the first in brackets to
// the file named by the first. Quotes, shell characters, non-ASCII text and an empty argument must
// all arrive unchanged.
TEST(StartProgram, ArgumentsReachTheProgramUnchanged)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/out.txt");
    const QStringList arguments = {out,
                                   QStringLiteral("two words"),
                                   QStringLiteral("\"quoted\""),
                                   QStringLiteral("it's"),
                                   QStringLiteral("$HOME;ls|x `id`"),
                                   QStringLiteral("中文 名"),
                                   QString()};
    ASSERT_TRUE(TAccessDialogs::StartDetached(QStringLiteral(ARGDUMP_PATH), arguments));
    // The program runs detached, so the test polls for up to 10 s. The helper renames its file
    // into place, so once the file exists its contents are complete.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("[two words]\n[\"quoted\"]\n[it's]\n[$HOME;ls|x `id`]\n[中文 名]\n[]\n"));

    // Starting a program that does not exist returns false.
    EXPECT_FALSE(TAccessDialogs::StartDetached(dir.path() + QStringLiteral("/missing"), {}));
}

} // namespace
