// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TColorItems.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

// "灯光颜色编辑器": edits a copy of a light board's colour list; the caller
// takes Items() on OK. The first colour can never be deleted: a board
// always has at least one colour.
class TfrmDFColorItemsEditorDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPresetCount = 20;

    explicit TfrmDFColorItemsEditorDlg(QWidget* parent = nullptr);

    void SetItems(const TColorItems& items);
    const TColorItems& Items() const { return m_items; }

    // The selected item's row, -1 with none.
    int CurrentItem() const;
    void SelectItem(int index, int column = 1);

    // The buttons' actions; each says false when it cannot act.
    void AddItem();
    bool DeleteItem();
    bool MoveItem(int step);
    void SetItemColor(int index, TColor color);
    void SetItemAlpha(int index, int alpha);

    // The preset colours of the colour drop-down.
    static const QList<TColor>& PresetColors();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void updateButtons();

    TColorItems m_items;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};
