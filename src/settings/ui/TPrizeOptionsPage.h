// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmPublic;
class TPrizeListDelegate;
struct TSystemSettings;

// "奖项(&P)": the prize rows, edited in the prize editor and kept as texts
// until the dialog commits them, and the draw order, default picture and
// the once-only and verifiable switches.
class TPrizeOptionsPage : public QWidget
{
    Q_OBJECT

public:
    TPrizeOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                      QWidget* parent);

    // The rows from the program's prizes, with the invalidated counts and
    // list names of the database.
    void load(const TSystemSettings& s);
    void store(TSystemSettings& s) const;

    // The rows as texts, for the commit and for tests.
    QList<QStringList> prizeRows() const;

    void AddPrize();
    void EditPrize();
    void DeletePrize();
    void ClearPrizes();
    void MovePrize(int delta);

    QTreeWidget* prizeList() const { return m_prizes; }
    TPrizeListDelegate* prizeCells() const { return m_prizeCells; }
    QLabel* prizeNote() const { return m_prizeNote; }
    QPushButton* prizeButton(const QString& objectName) const;
    QComboBox* lotteryOrderBox() const { return m_lotteryOrder; }
    QComboBox* defaultPictureBox() const { return m_defaultPicture; }
    QCheckBox* eachWinningOnceBox() const { return m_eachOnce; }
    QCheckBox* verifiableBox() const { return m_verifiable; }

private:
    void updatePrizeButtons();
    void readPrizeListNames();
    void setRow(QTreeWidgetItem* item, const QStringList& row);
    bool runPrizeEditor(QStringList* row, int editedRow);

    TfrmPublic& m_data;
    const TOptionsServices& m_services;
    const TOptionsPrompts& m_prompts;

    QTreeWidget* m_prizes = nullptr;
    TPrizeListDelegate* m_prizeCells = nullptr;
    QLabel* m_prizeNote = nullptr;
    QComboBox* m_lotteryOrder = nullptr;
    QComboBox* m_defaultPicture = nullptr;
    QCheckBox* m_eachOnce = nullptr;
    QCheckBox* m_verifiable = nullptr;
};
