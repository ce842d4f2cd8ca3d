// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogScript.h"
#include "settings/ui/TfrmCheckPassword.h"
#include "settings/ui/TfrmInputLockPassword.h"
#include "settings/ui/TfrmInputPassword.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// `source` reads `stored` each time it is called, so a test can change the passwords after a
// dialog has been built. `record` collects each message the dialogs show.
class PasswordDialogs : public ::testing::Test
{
protected:
    TStoredPasswords stored;
    QStringList messages;
    const std::function<TStoredPasswords()> source = [this]() { return stored; };
    const std::function<void(const QString&)> record = [this](const QString& text) { messages << text; };
};

TEST_F(PasswordDialogs, EmptyPasswordsLogInWithAnEmptyEntry)
{
    TfrmInputPassword prompt(source);
    prompt.setMessageFunc(record);
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("密码验证"));
    // The step is scheduled before AskPassword, because AskPassword runs the dialog modally and
    // the step must run inside its event loop.
    whenModalShows([](QWidget* dialog) { typeAndPress(dialog, QString()); });
    // In pmEither mode with both passwords empty, the empty entry is accepted and no message is
    // shown.
    EXPECT_TRUE(prompt.AskPassword(TPasswordMode::pmEither));
    EXPECT_EQ(prompt.promptLabel()->text(), QStringLiteral("请输入验证密码："));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PasswordDialogs, AdministratorModeRefusesTheUserPasswordAndTheThirdWrongEntryCloses)
{
    stored = {QStringLiteral("admin"), QStringLiteral("user")};
    TfrmInputPassword prompt(source);
    prompt.setMessageFunc(record);
    // "user" is wrong in administrator mode. Then come "x" and "y": two retry messages and one
    // refusal, and the third wrong entry closes the dialog with kAbort.
    whenModalShows([](QWidget* dialog) {
        typeAndPress(dialog, QStringLiteral("user"));
        typeAndPress(dialog, QStringLiteral("x"));
        typeAndPress(dialog, QStringLiteral("y"));
    });
    EXPECT_FALSE(prompt.AskPassword(TPasswordMode::pmAdmin));
    EXPECT_EQ(prompt.result(), TfrmInputPassword::kAbort);
    EXPECT_EQ(prompt.promptLabel()->text(), QStringLiteral("请输入系统管理密码："));
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("密码错误，请重新输入！"), QStringLiteral("密码错误，请重新输入！"),
                           QStringLiteral("密码错误，你无权登陆！")}));
    EXPECT_TRUE(prompt.passwordEdit()->text().isEmpty()) << "no entry stays behind";

    // The next showing counts from 0: two wrong entries, then the right one.
    messages.clear();
    // The same dialog is shown again, with its count back to 0 and its field empty, so two wrong
    // entries followed by the right one pass with two messages.
    whenModalShows([](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"))->text().isEmpty());
        typeAndPress(dialog, QStringLiteral("x"));
        typeAndPress(dialog, QStringLiteral("y"));
        typeAndPress(dialog, QStringLiteral("admin"));
    });
    EXPECT_TRUE(prompt.AskPassword(TPasswordMode::pmAdmin));
    EXPECT_EQ(messages.size(), 2);

    // Cancel refuses even when the right administrator password has been typed.
    whenModalShows([](QWidget* dialog) { typeAndPress(dialog, QStringLiteral("admin"), "btCancel"); });
    EXPECT_FALSE(prompt.AskPassword(TPasswordMode::pmEither)) << "cancel refuses";
}

TEST_F(PasswordDialogs, ConfirmingAChangedPassword)
{
    QLineEdit field;
    struct Case
    {
        QString remembered;
        QString typed;
        bool confirmed;
        QString second;
        bool asked;
        QString kept;
        QStringList messages;
    };
    // Rows: with no remembered password and a matching confirmation the new text is kept; a
    // mismatch empties the field and shows a message; a cancelled confirmation empties it; typing
    // the remembered password or an empty one asks nothing and leaves the field as typed.
    const Case cases[] = {
        {QString(), QStringLiteral("new"), true, QStringLiteral("new"), true, QStringLiteral("new"), {}},
        {QString(),
         QStringLiteral("new"),
         true,
         QStringLiteral("neu"),
         true,
         QString(),
         {QStringLiteral("两次密码输入不一致，请重新输入！")}},
        // A cancelled confirmation leaves the field empty.
        {QStringLiteral("old"), QStringLiteral("new"), false, QStringLiteral("new"), true, QString(), {}},
        {QStringLiteral("old"), QStringLiteral("old"), false, QString(), false, QStringLiteral("old"), {}},
        {QStringLiteral("old"), QString(), false, QString(), false, QString(), {}},
    };
    for (const Case& c : cases) {
        messages.clear();
        field.setText(c.typed);
        bool asked = false;
        // Records that it was asked, writes the row's second entry and returns the row's confirm
        // answer.
        const TfrmCheckPassword::TAsk ask = [&](QString* second) {
            asked = true;
            *second = c.second;
            return c.confirmed;
        };
        TfrmCheckPassword::ConfirmPasswordChange(&field, c.remembered, ask, record);
        EXPECT_EQ(asked, c.asked) << c.typed.toStdString();
        EXPECT_EQ(field.text(), c.kept) << c.typed.toStdString();
        EXPECT_EQ(messages, c.messages) << c.typed.toStdString();
    }

    // The real dialog: cleared on showing, its second entry handed back.
    TfrmCheckPassword check;
    EXPECT_EQ(check.windowTitle(), QStringLiteral("输入密码"));
    // The stale text checks that showing the dialog empties the field before the operator types.
    check.passwordEdit()->setText(QStringLiteral("stale"));
    field.setText(QStringLiteral("secret"));
    whenModalShows([](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"))->text().isEmpty());
        typeAndPress(dialog, QStringLiteral("secret"));
    });
    // asker() uses the real dialog as the ask function. Its second entry is compared with the
    // field, and afterwards the dialog's own field is left empty.
    EXPECT_TRUE(TfrmCheckPassword::ConfirmPasswordChange(&field, QString(), check.asker(), record));
    EXPECT_EQ(field.text(), QStringLiteral("secret"));
    EXPECT_TRUE(check.passwordEdit()->text().isEmpty());
}

TEST_F(PasswordDialogs, TheLockLeavesOnlyForAPassword)
{
    stored = {QStringLiteral("admin"), QStringLiteral("user")};
    TfrmInputLockPassword lock(source);
    lock.setGrabInput(false);
    lock.setMessageFunc(record);
    EXPECT_EQ(lock.windowTitle(), QStringLiteral("屏幕保护"));
    bool lockedInside = false;
    bool hintShown = true;
    // Esc, close, Alt+F4 and reject all leave the lock up. A wrong entry keeps it up and empties
    // the field, and the user password sent with Return unlocks, so either password is accepted.
    whenModalShows([&](QWidget* dialog) {
        lockedInside = lock.locked();
        hintShown = lock.hintLabel()->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        QTest::keyClick(lock.passwordEdit(), Qt::Key_F4, Qt::AltModifier);
        lock.reject();
        EXPECT_TRUE(dialog->isVisible()) << "Esc, close and reject leave the lock up";
        typeAndPress(dialog, QStringLiteral("wrong"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(lock.passwordEdit()->text().isEmpty());
        lock.passwordEdit()->setText(QStringLiteral("user"));
        QTest::keyClick(lock.passwordEdit(), Qt::Key_Return);
    });
    // LockScreen returns only once unlocked: locked() is true inside the step and false after it.
    lock.LockScreen();
    EXPECT_TRUE(lockedInside);
    EXPECT_FALSE(hintShown) << "passwords are set";
    EXPECT_FALSE(lock.locked());
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(messages, QStringList{QStringLiteral("密码错误，请重新输入！")});

    // With both passwords empty the hint shows and an empty entry unlocks;
    // a wrong entry sent with Return is checked once, not again as the
    // emptied field.
    stored = {};
    messages.clear();
    whenModalShows([&](QWidget* dialog) {
        hintShown = lock.hintLabel()->isVisible();
        lock.passwordEdit()->setText(QStringLiteral("wrong"));
        QTest::keyClick(lock.passwordEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "the wrong entry keeps the lock";
        // The lock's geometry equals the primary screen's virtual geometry, so it spans every
        // screen.
        EXPECT_EQ(dialog->geometry(), QGuiApplication::primaryScreen()->virtualGeometry()) << "covers the screens";
        typeAndPress(dialog, QString());
    });
    lock.LockScreen();
    EXPECT_EQ(messages, QStringList{QStringLiteral("密码错误，请重新输入！")});
    EXPECT_TRUE(hintShown);
    EXPECT_FALSE(lock.isVisible());
}

} // namespace
