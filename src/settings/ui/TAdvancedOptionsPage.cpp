// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TAdvancedOptionsPage.h"

#include "core/TfrmPublic.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/settings/TSystemSettings.h"
#include "settings/TTemplateFiles.h"
#include "settings/ui/THotKeyEdit.h"
#include "settings/ui/TOptionsControls.h"
#include "settings/ui/TfrmCheckPassword.h"
#include "settings/ui/TfrmShortcutApplicEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace OptionsControls;

namespace {

// Shown in a password field while the stored password is kept; the stored
// form is never put into the field.
const QString kKeptPassword = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");

} // namespace

// Builds three group boxes (passwords and lock, other tools, and the hot key table) on a grid
// whose right column spans all rows. Hot key edits write into m_data.shortCuts() as soon as they
// change, unlike the other controls, which only reach the settings through store. The export and
// import closures are moved straight into their button connections.
TAdvancedOptionsPage::TAdvancedOptionsPage(TfrmPublic& data, const TOptionsPrompts& prompts,
                                           std::function<void()> exportConfig, std::function<void()> importConfig,
                                           QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_prompts(prompts)
{
    auto* grid = new QGridLayout(this);

    auto* security = new QGroupBox(QStringLiteral("密码"), this);
    auto* sform = new QFormLayout(security);
    m_adminPassword = new QLineEdit(security);
    m_adminPassword->setObjectName(QStringLiteral("edAdminPassword"));
    m_userPassword = new QLineEdit(security);
    m_userPassword->setObjectName(QStringLiteral("edUserPassword"));
    // The placeholder "(未设置)" is seen only while a field is empty, which showKeptPasswords
    // arranges exactly when no password is stored.
    for (QLineEdit* edit : {m_adminPassword, m_userPassword}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setPlaceholderText(QStringLiteral("(未设置)"));
    }
    m_autoLock = check(QStringLiteral("自动锁屏保护"), QStringLiteral("cbAutoLock"), security);
    m_lockWait = new QTimeEdit(security);
    m_lockWait->setObjectName(QStringLiteral("teLockWait"));
    m_lockWait->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(m_autoLock);
    lockRow->addWidget(new QLabel(QStringLiteral("等待时间："), security));
    lockRow->addWidget(m_lockWait);
    lockRow->addStretch(1);
    sform->addRow(QStringLiteral("系统密码："), m_adminPassword);
    sform->addRow(QStringLiteral("用户密码："), m_userPassword);
    sform->addRow(lockRow);
    const QString authCaptions[4] = {QStringLiteral("登陆系统时密码验证"), QStringLiteral("退出系统密码验证"),
                                     QStringLiteral("重新开始抽奖任务时密码验证"),
                                     QStringLiteral("打开抽奖名单管理时密码验证")};
    // Index order is fixed: 0 login, 1 exit, 2 new task, 3 name list. load and store use the same
    // order.
    for (int i = 0; i < 4; ++i) {
        m_auth[i] = check(authCaptions[i], QStringLiteral("cbAuth%1").arg(i), security);
        sform->addRow(m_auth[i]);
    }
    m_hideAdvancedBt = check(QStringLiteral("隐藏设置按钮"), QStringLiteral("cbHidePrizeAdvancedBt"), security);
    // The box stays hidden but is still loaded and stored, so HidePrizeAdvancedBt keeps its value
    // through the dialog.
    m_hideAdvancedBt->hide();

    auto* keys = new QGroupBox(QStringLiteral("系统快捷键"), this);
    auto* kl = new QVBoxLayout(keys);
    // Row i is shortcut i of TShortCutList. Column 1 holds a THotKeyEdit in each row, which load
    // relies on when it casts.
    m_hotKeys = new QTableWidget(TShortCutList::kCount, 2, keys);
    m_hotKeys->setObjectName(QStringLiteral("tbHotKeys"));
    m_hotKeys->setHorizontalHeaderLabels({QStringLiteral("功能"), QStringLiteral("快捷键")});
    m_hotKeys->verticalHeader()->hide();
    m_hotKeys->horizontalHeader()->resizeSection(0, 125);
    m_hotKeys->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        auto* caption = new QTableWidgetItem(TShortCutList::caption(i));
        // Enabled only: the caption can be neither selected nor edited.
        caption->setFlags(Qt::ItemIsEnabled);
        m_hotKeys->setItem(i, 0, caption);
        auto* edit = new THotKeyEdit(m_hotKeys);
        edit->setObjectName(QStringLiteral("edHotKey%1").arg(i));
        m_hotKeys->setCellWidget(i, 1, edit);
        // The row is captured by value so each edit writes its own slot. The m_loading guard keeps
        // the setKey calls in load from writing back into the shortcut list.
        connect(edit, &THotKeyEdit::keyChanged, this, [this, i](TShortCut key) {
            if (!m_loading) {
                m_data.shortCuts().setValue(i, key);
            }
        });
        // refused gives the text that could not be read as a key. The user is told that the
        // shortcut stayed unchanged and how to enter one.
        connect(edit, &THotKeyEdit::refused, this, [this](const QString& text) {
            m_prompts.show(
                QStringLiteral("“%1”不是可用的按键名称，快捷键没有改变。\n请直接按下要使用的按键组合，或输入如“Ctrl+"
                               "O”、“空格键”、“ESC键”的名称。")
                    .arg(text));
        });
    }
    kl->addWidget(m_hotKeys);

    auto* tools = new QGroupBox(QStringLiteral("其它"), this);
    auto* tgrid = new QGridLayout(tools);
    auto* shortcutApps = button(QStringLiteral("设置(&T)..."), QStringLiteral("btShortcutApplic"), tools);
    auto* exportButton = button(QStringLiteral("导出(&E)"), QStringLiteral("btExportConfig"), tools);
    auto* importButton = button(QStringLiteral("导入(&I)"), QStringLiteral("btImportConfig"), tools);
    tgrid->addWidget(new QLabel(QStringLiteral("自定义快捷应用"), tools), 0, 0);
    tgrid->addWidget(shortcutApps, 0, 1);
    tgrid->addWidget(new QLabel(QStringLiteral("系统配置和数据备份"), tools), 1, 0);
    tgrid->addWidget(exportButton, 1, 1);
    tgrid->addWidget(importButton, 1, 2);
    tgrid->setColumnStretch(3, 1);

    grid->addWidget(security, 0, 0);
    grid->addWidget(tools, 1, 0);
    grid->addWidget(keys, 0, 1, 3, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    connect(m_autoLock, &QCheckBox::toggled, m_lockWait, &QWidget::setEnabled);
    // textEdited fires only for typing, not for setText, so these flags mark user edits alone;
    // showKeptPasswords clears them.
    connect(m_adminPassword, &QLineEdit::textEdited, this, [this]() { m_adminEdited = true; });
    connect(m_userPassword, &QLineEdit::textEdited, this, [this]() { m_userEdited = true; });
    for (QLineEdit* edit : {m_adminPassword, m_userPassword}) {
        connect(edit, &QLineEdit::returnPressed, this, [this]() { focusNextChild(); });
        // An untouched field is left alone. Otherwise the change is checked against the value the
        // field held on entry. Once confirmed, the new text becomes that value, so leaving the
        // field again without typing asks nothing, and a later edit is compared with the confirmed
        // text.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit]() {
            const bool admin = edit == m_adminPassword;
            if (!(admin ? m_adminEdited : m_userEdited)) {
                return;
            }
            QString& remembered = admin ? m_adminOnEntry : m_userOnEntry;
            // The password checker lives only for this one question and is parented to the options
            // window.
            TfrmCheckPassword asker(window());
            if (TfrmCheckPassword::ConfirmPasswordChange(edit, remembered, asker.asker(), m_prompts.show)) {
                remembered = edit->text();
            }
        });
    }
    connect(shortcutApps, &QPushButton::clicked, this, [this]() {
        // The list is edited in place in m_data.ShortcutApplications. The template names are
        // reread from the folder at each click, so templates added meanwhile appear.
        TfrmShortcutApplicEdit::Edit(m_data.ShortcutApplications, TemplateFiles::Names(m_data.paths().TemplatePath),
                                     TfrmShortcutApplicEdit::TType::atTemplate, window());
    });
    connect(exportButton, &QPushButton::clicked, this, std::move(exportConfig));
    connect(importButton, &QPushButton::clicked, this, std::move(importConfig));
}

void TAdvancedOptionsPage::showKeptPasswords(const TSystemSettings& s)
{
    // A stored password shows as the fixed mask and an unset one as empty; the stored form itself
    // never enters a field. Resetting the edit flags makes store keep the stored passwords until
    // the user types.
    m_adminOnEntry = s.AdminPassword.isEmpty() ? QString() : kKeptPassword;
    m_userOnEntry = s.UserPassword.isEmpty() ? QString() : kKeptPassword;
    m_adminPassword->setText(m_adminOnEntry);
    m_userPassword->setText(m_userOnEntry);
    m_adminEdited = false;
    m_userEdited = false;
}

void TAdvancedOptionsPage::load(const TSystemSettings& s)
{
    m_loading = true;
    showKeptPasswords(s);
    m_autoLock->setChecked(s.AutoLockEnabled);
    m_lockWait->setTime(s.LockWaitTime);
    // Set directly because setChecked emits toggled only when the state changes, so the connection
    // alone could leave the time field in the wrong state after a load.
    m_lockWait->setEnabled(s.AutoLockEnabled);
    const bool auth[4] = {s.LoginAuthenticate, s.ExitAuthenticate, s.NewTaskAuthenticate, s.UserListAuthenticate};
    for (int i = 0; i < 4; ++i) {
        m_auth[i]->setChecked(auth[i]);
    }
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        // The static_cast depends on the constructor's THotKeyEdit in every row's column 1.
        static_cast<THotKeyEdit*>(m_hotKeys->cellWidget(i, 1))->setKey(m_data.shortCuts().value(i));
    }
    m_hideAdvancedBt->setChecked(s.HidePrizeAdvancedBt);
    m_loading = false;
}

void TAdvancedOptionsPage::committed(const TSystemSettings& s)
{
    showKeptPasswords(s);
}

void TAdvancedOptionsPage::store(TSystemSettings& s) const
{
    // A password is written only when typed over and not equal to the mask. Clearing a field after
    // typing writes an empty password, which removes it. Retyping the mask exactly keeps the
    // stored one.
    if (m_adminEdited && m_adminPassword->text() != kKeptPassword) {
        s.AdminPassword = m_adminPassword->text();
    }
    if (m_userEdited && m_userPassword->text() != kKeptPassword) {
        s.UserPassword = m_userPassword->text();
    }
    s.AutoLockEnabled = m_autoLock->isChecked();
    const QTime wait = m_lockWait->time();
    // Rebuilding the time from hours, minutes and seconds drops any milliseconds.
    s.LockWaitTime = QTime(wait.hour(), wait.minute(), wait.second());
    s.LoginAuthenticate = m_auth[0]->isChecked();
    s.ExitAuthenticate = m_auth[1]->isChecked();
    s.NewTaskAuthenticate = m_auth[2]->isChecked();
    s.UserListAuthenticate = m_auth[3]->isChecked();
    s.HidePrizeAdvancedBt = m_hideAdvancedBt->isChecked();
}
