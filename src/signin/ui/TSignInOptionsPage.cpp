// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/ui/TSignInOptionsPage.h"

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/ui/TSharedDialogs.h"
#include "signin/TSignInService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Item data of the interface box; the automatic choice stores an empty string instead.
const QString kAllInterfaces = QStringLiteral("0.0.0.0");
const QString kLoopback = QStringLiteral("127.0.0.1");

} // namespace

TSignInOptionsPage::TSignInOptionsPage(TfrmPublic& data, TSignInServiceHooks service, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_service(std::move(service))
    , m_enabled(new QCheckBox(QStringLiteral("启用手机扫码签到（只在本机所在的局域网内提供）"), this))
    , m_list(new QComboBox(this))
    , m_port(new QSpinBox(this))
    , m_bind(new QComboBox(this))
    , m_mode(new QComboBox(this))
    , m_newToken(new QPushButton(QStringLiteral("生成新的签到地址"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("tsSignIn"));
    // The default confirmation is a question box over this page; setConfirm replaces it.
    m_confirm = [this](const QString& text) { return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this); };
    m_enabled->setObjectName(QStringLiteral("cbSignInEnabled"));
    m_list->setObjectName(QStringLiteral("cbSignInList"));
    m_list->setMinimumContentsLength(16);
    m_port->setObjectName(QStringLiteral("edSignInPort"));
    // Load clamps a saved port into this same range, so an out-of-range file value shows as 1024
    // or 65535.
    m_port->setRange(1024, 65535);
    // Keeps the port shown as 8848, not with a thousands separator.
    m_port->setGroupSeparatorShown(false);
    m_bind->setObjectName(QStringLiteral("cbSignInBind"));
    m_bind->setMinimumContentsLength(24);
    m_mode->setObjectName(QStringLiteral("cbSignInMode"));
    // Each mode stores its enum value as int item data; Load finds it with findData, and
    // fromControls turns it back into a TSignInMode.
    for (TSignInMode mode : {TSignInMode::smName, TSignInMode::smPhone, TSignInMode::smOpen}) {
        m_mode->addItem(SignInRules::ModeCaption(mode), int(mode));
    }
    m_newToken->setObjectName(QStringLiteral("btNewSignInToken"));
    // Keeps this button from becoming the dialog's default, so Enter does not replace the address.
    m_newToken->setAutoDefault(false);
    m_status->setObjectName(QStringLiteral("lbSignInStatus"));
    m_status->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(m_enabled);
    form->addRow(QStringLiteral("签到名单："), m_list);
    form->addRow(QStringLiteral("识别方式："), m_mode);
    form->addRow(QStringLiteral("网络接口："), m_bind);
    form->addRow(QStringLiteral("端口："), m_port);
    auto* explain = new QLabel(QStringLiteral("“姓名”：输入的姓名须与名单中的号码/姓名一致；"
                                              "“姓名+手机后四位”：并且四位数字须出现在该人员的备注中；"
                                              "“开放报名”：任何人都可签到，新姓名加入所选名单。\n"
                                              "签到地址带有本次活动专用的随机口令，只显示在签到墙的二维码上。"
                                              "换一场活动时可生成新的签到地址，已打印的二维码随之失效。"),
                               this);
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: #555;"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_newToken, 0, Qt::AlignLeft);
    layout->addWidget(explain);
    layout->addWidget(m_status);
    layout->addStretch(1);

    connect(m_newToken, &QPushButton::clicked, this, [this]() {
        if (m_confirm(QStringLiteral("生成新的签到地址后，已打印或已分享的签到二维码将失效，确定吗？"))) {
            // The new token is only held here; fromControls puts it into the settings, and it is
            // saved only by Commit.
            m_pendingToken = TSignInSettings::NewToken();
            m_status->setText(QStringLiteral("新的签到地址将在按“确定”或“应用”后生效。"));
        }
    });
}

void TSignInOptionsPage::Load()
{
    QString error;
    // Starts from a default-constructed settings object, not from values left by an earlier Load.
    m_settings = TSignInSettings();
    const bool loaded = m_settings.Load(TSignInSettings::FileName(m_data.paths()), &error);
    // Reopening the page discards a new address that was not committed.
    m_pendingToken.clear();

    m_list->clear();
    QList<TCandidateGroup> groups;
    // Without an open database the list stays empty.
    if (m_data.database() && m_data.database()->isOpen()) {
        TCandidateStore(*m_data.database()).groups(&groups);
    }
    for (const TCandidateGroup& g : groups) {
        m_list->addItem(g.GroupName, g.Group_ID);
    }
    const int listIndex = m_list->findData(m_settings.Group_ID);
    // A saved list that no longer exists falls back to the first list.
    m_list->setCurrentIndex(listIndex >= 0 ? listIndex : 0);

    m_bind->clear();
    m_bind->addItem(QStringLiteral("自动（本机第一个局域网地址）"), QString());
    for (const QString& a : TSignInService::LanAddresses()) {
        m_bind->addItem(a, a);
    }
    m_bind->addItem(QStringLiteral("127.0.0.1（仅本机，用于测试）"), kLoopback);
    m_bind->addItem(QStringLiteral("0.0.0.0（所有网络接口）"), kAllInterfaces);
    int bindIndex = m_bind->findData(m_settings.Bind);
    if (bindIndex < 0) {
        // An address this machine no longer has stays visible as it was set.
        m_bind->addItem(m_settings.Bind + QStringLiteral("（当前不可用）"), m_settings.Bind);
        bindIndex = m_bind->count() - 1;
    }
    m_bind->setCurrentIndex(bindIndex);
    m_port->setValue(std::clamp(m_settings.Port, 1024, 65535));
    // An unknown saved mode falls back to the first mode in the box.
    m_mode->setCurrentIndex(std::max(0, m_mode->findData(int(m_settings.Mode))));
    m_enabled->setChecked(m_settings.Enabled);
    // A failed read shows its reason instead of the service status.
    if (!loaded) {
        m_status->setText(QStringLiteral("签到设置读取失败：%1").arg(error));
    } else {
        refreshStatus();
    }
}

TSignInSettings TSignInOptionsPage::fromControls() const
{
    TSignInSettings s = m_settings;
    s.Enabled = m_enabled->isChecked();
    // With an empty list, currentData is invalid, so the saved Group_ID is kept instead of
    // becoming 0.
    s.Group_ID = m_list->currentData().isValid() ? m_list->currentData().toInt() : s.Group_ID;
    s.Port = m_port->value();
    // The automatic item yields an empty Bind.
    s.Bind = m_bind->currentData().toString();
    s.Mode = TSignInMode(m_mode->currentData().toInt());
    if (!m_pendingToken.isEmpty()) {
        s.Token = m_pendingToken;
    }
    return s;
}

bool TSignInOptionsPage::Commit(QString* error)
{
    const TSignInSettings s = fromControls();
    // Every field is compared, including the token, so a new address alone is enough to save and
    // restart.
    const bool changed = s.Enabled != m_settings.Enabled || s.Group_ID != m_settings.Group_ID
        || s.Port != m_settings.Port || s.Bind != m_settings.Bind || s.Mode != m_settings.Mode
        || s.Token != m_settings.Token;
    if (changed) {
        QString saveError;
        if (!s.Save(TSignInSettings::FileName(m_data.paths()), &saveError)) {
            if (error) {
                *error = saveError;
            }
            return false;
        }
        // The page's settings and the pending token change only after the file was written; a
        // failed save keeps both for another try.
        m_settings = s;
        m_pendingToken.clear();
    }
    bool ok = true;
    // An unchanged page does not restart the service. Without an apply hook, a save counts as
    // success.
    if (changed && m_service.apply) {
        QString applyError;
        ok = m_service.apply(&applyError);
        if (!ok && error) {
            *error = QStringLiteral("签到设置已保存，但签到服务未能启动：%1").arg(applyError);
        }
    }
    // Runs after both success and failure, replacing the "takes effect after OK" note with the
    // service's own line.
    refreshStatus();
    return ok;
}

void TSignInOptionsPage::refreshStatus()
{
    const QString status = m_service.status ? m_service.status() : QString();
    // An empty status from the hook, or no status hook at all, reads as "not running".
    m_status->setText(status.isEmpty() ? QStringLiteral("签到服务未运行。") : status);
}
