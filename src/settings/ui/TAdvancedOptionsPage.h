// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QTimeEdit;
class TfrmPublic;
struct TSystemSettings;

// "高级(&A)": the two passwords, the screen lock, the password questions,
// the system hot keys (taken at once; the dialog puts them back on Cancel),
// the shortcut applications and the configuration export and import.
class TAdvancedOptionsPage : public QWidget
{
    Q_OBJECT

public:
    // exportConfig, importConfig: what "导出(&E)" and "导入(&I)" run.
    TAdvancedOptionsPage(TfrmPublic& data, const TOptionsPrompts& prompts, std::function<void()> exportConfig,
                         std::function<void()> importConfig, QWidget* parent);

    void load(const TSystemSettings& s);
    // A password is written only when it was typed over.
    void store(TSystemSettings& s) const;
    // After a commit the fields show the stored passwords as kept again.
    void committed(const TSystemSettings& s);

    QLineEdit* adminPasswordEdit() const { return m_adminPassword; }
    QTableWidget* hotKeyTable() const { return m_hotKeys; }

private:
    void showKeptPasswords(const TSystemSettings& s);

    TfrmPublic& m_data;
    const TOptionsPrompts& m_prompts;
    bool m_loading = false;
    bool m_adminEdited = false;
    bool m_userEdited = false;
    QString m_adminOnEntry;
    QString m_userOnEntry;

    QLineEdit* m_adminPassword = nullptr;
    QLineEdit* m_userPassword = nullptr;
    QCheckBox* m_autoLock = nullptr;
    QTimeEdit* m_lockWait = nullptr;
    QCheckBox* m_auth[4] = {};
    QTableWidget* m_hotKeys = nullptr;
    QCheckBox* m_hideAdvancedBt = nullptr;
};
