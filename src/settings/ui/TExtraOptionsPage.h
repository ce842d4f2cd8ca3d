// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
struct TSystemSettings;

// "扩展功能(&E)": automatic printing and export of the winners, the
// automatic stop and the pace of the rounds.
class TExtraOptionsPage : public QWidget
{
    Q_OBJECT

public:
    TExtraOptionsPage(const TOptionsPrompts& prompts, QWidget* parent);

    void load(const TSystemSettings& s);
    void store(TSystemSettings& s) const;

    QCheckBox* autoPrintBox() const { return m_autoPrint; }
    QSpinBox* printCopiesBox() const { return m_printCopies; }

private:
    // Each automatic group's settings only while it is switched on.
    void updateAutoGroups();

    const TOptionsPrompts& m_prompts;
    QCheckBox* m_autoPrint = nullptr;
    QComboBox* m_printMode = nullptr;
    QSpinBox* m_printCopies = nullptr;
    QCheckBox* m_autoExport = nullptr;
    QComboBox* m_exportMode = nullptr;
    QLineEdit* m_exportPath = nullptr;
    QPushButton* m_btBrowse = nullptr;
    QCheckBox* m_autoStop = nullptr;
    QTimeEdit* m_autoStopTime = nullptr;
    QCheckBox* m_notContinue = nullptr;
    QSpinBox* m_stopMin = nullptr;
    QSpinBox* m_continueMin = nullptr;
};
