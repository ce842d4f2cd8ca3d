// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"
#include "signin/TSignInSettings.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TfrmPublic;

// The running sign-in service as the page tells it about a save. apply:
// restarts or stops the service, false with the reason; status: the line
// that says where it runs. Either may be missing (no service in this program).
struct TSignInServiceHooks
{
    std::function<bool(QString* error)> apply;
    std::function<QString()> status;
};

// The "签到" page of the options dialog: on/off, the list guests sign in to,
// the port, the network interface, how a guest is recognised, and a new
// sign-in address for a new event. The page reads and writes the folder's
// sign-in settings; the running service is told through the hooks it is
// given.
class TSignInOptionsPage : public QWidget
{
    Q_OBJECT

public:
    TSignInOptionsPage(TfrmPublic& data, TSignInServiceHooks service = {}, QWidget* parent = nullptr);

    void Load();
    // Saves the page when it changed and applies it. False with the reason.
    bool Commit(QString* error);

    QCheckBox* enabledBox() const { return m_enabled; }
    QComboBox* listBox() const { return m_list; }
    QSpinBox* portBox() const { return m_port; }
    QComboBox* bindBox() const { return m_bind; }
    QComboBox* modeBox() const { return m_mode; }
    QPushButton* newTokenButton() const { return m_newToken; }
    const TSignInSettings& settings() const { return m_settings; }
    // Asked before a new address replaces the printed one; tests replace it.
    void setConfirm(TConfirmQuestion confirm) { m_confirm = std::move(confirm); }

private:
    void refreshStatus();
    TSignInSettings fromControls() const;

    TfrmPublic& m_data;
    TSignInServiceHooks m_service;
    TSignInSettings m_settings;
    QString m_pendingToken;
    TConfirmQuestion m_confirm;
    QCheckBox* m_enabled;
    QComboBox* m_list;
    QSpinBox* m_port;
    QComboBox* m_bind;
    QComboBox* m_mode;
    QPushButton* m_newToken;
    QLabel* m_status;
};
