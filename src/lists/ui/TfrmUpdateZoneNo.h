// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;
class TCandidateTableModel;
class TLotteryDatabase;

// "批量设置区号": sets or clears the zone number of rows start..end of the
// list in insertion order.
class TfrmUpdateZoneNo : public QDialog
{
    Q_OBJECT

public:
    TfrmUpdateZoneNo(const TLotteryDatabase& db, QWidget* parent = nullptr);

    // Prepares the row ranges for the list; call before exec().
    void setList(TCandidateTableModel* model);

    QSpinBox* startRow() const { return m_start; }
    QSpinBox* endRow() const { return m_end; }
    QSpinBox* zone() const { return m_zone; }
    QCheckBox* clearZone() const { return m_clear; }

public Q_SLOTS:
    void accept() override;

private:
    const TLotteryDatabase& m_db;
    TCandidateTableModel* m_model = nullptr;
    QSpinBox* m_start;
    QSpinBox* m_end;
    QSpinBox* m_zone;
    QCheckBox* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
