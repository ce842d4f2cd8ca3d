// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TNumberGenerator.h"

#include <QDialog>

// Forward declarations keep the widget headers out of this one; only pointers are held.
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TLotteryDatabase;

// "自动生成号码": appends a run of numbers to a list. Keeps its values
// between uses.
class TfrmGenerateNumber : public QDialog
{
    Q_OBJECT

public:
    // The database is held by reference, so it must outlive the dialog.
    TfrmGenerateNumber(const TLotteryDatabase& db, QWidget* parent = nullptr);

    // The list the numbers are appended to; it must be set before each exec, and stays 0 until
    // then.
    void setGroup(int groupId) { m_groupId = groupId; }
    TNumberRun run() const;
    // Numbers appended by the last run; showEvent resets it to 0.
    qint64 added() const { return m_added; }

    // These hand out the dialog's own controls, so outside code can fill them as the operator
    // would.
    QSpinBox* startEdit() const { return m_start; }
    QSpinBox* endEdit() const { return m_end; }
    QSpinBox* digitsEdit() const { return m_digits; }
    QCheckBox* fixedDigits() const { return m_fixed; }
    QLineEdit* prefixEdit() const { return m_prefix; }
    QLineEdit* suffixEdit() const { return m_suffix; }
    QLineEdit* excludedEdit() const { return m_excluded; }
    QLabel* preview() const { return m_preview; }

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePreview();
    void raiseDigits();

    const TLotteryDatabase& m_db;
    int m_groupId = 0;
    QSpinBox* m_start;
    QSpinBox* m_end;
    QCheckBox* m_fixed;
    QSpinBox* m_digits;
    QLineEdit* m_prefix;
    QLineEdit* m_suffix;
    QLineEdit* m_excluded;
    QLabel* m_preview;
    QProgressBar* m_progress;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    // m_running is true only while accept runs the generator; m_stop is set by reject and read by
    // the progress callback.
    bool m_running = false;
    bool m_stop = false;
    qint64 m_added = 0;
};
