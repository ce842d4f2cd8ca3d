// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TWinnerStore.h"
#include "winners/TWinnerListLogic.h"

#include <QDialog>
#include <QImage>
#include <QModelIndexList>

#include <functional>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTreeView;
class TfrmPublic;
class TNotWonModel;
class TWinnerListModel;
struct TExportTable;

// "中奖名单管理": the winners as a grid or a picture wall, the candidates who
// have not won yet and the winner history; invalidating and restoring
// places, marking prizes as handed over, export and print of each view.
// Created once and reused: it opens on the tab it was left on and keeps its
// three check boxes.
class TfrmWinnerListEdit : public QDialog
{
    Q_OBJECT

public:
    enum TTab { tabList, tabPictures, tabNotWon, tabHistory };

    TfrmWinnerListEdit(TfrmPublic& data, QWidget* parent = nullptr);
    ~TfrmWinnerListEdit() override;

    // Called on closing after a place was invalidated or restored, so the
    // draw screen counts the places again.
    void setRefreshHandler(std::function<void()> handler) { m_refresh = std::move(handler); }
    // Runs the print wizard for a grid, a title and a page footer; the real
    // wizard unless tests replace it.
    void setPrintGridHandler(
        std::function<void(QAbstractItemView* grid, const QString& title, const QString& footer)> handler)
    {
        m_printGrid = std::move(handler);
    }

    // --- parts, for tests ------------------------------------------------
    QComboBox* prizeBox() const { return m_prizeBox; }
    QComboBox* batchBox() const { return m_batchBox; }
    QCheckBox* groupBox() const { return m_groupBox; }
    QCheckBox* hideInvalidBox() const { return m_hideInvalid; }
    QCheckBox* hideReceivedBox() const { return m_hideReceived; }
    QTreeView* grid() const { return m_grid; }
    QTableView* notWonGrid() const { return m_notWonGrid; }
    QPlainTextEdit* historyText() const { return m_history; }
    QTabBar* tabs() const { return m_tabs; }
    QLabel* checkCodeLabel() const { return m_checkCode; }
    QPushButton* button(const QString& caption) const;
    TWinnerListModel* model() const { return m_model; }
    TNotWonModel* notWonModel() const { return m_notWon; }
    const QImage& picture() const { return m_picture; }
    const TWinnerListLogic::TWallLayout& pictureLayout() const { return m_wallLayout; }
    bool changesMade() const { return m_changed; }
    // The row numbers beside the winners in view, top to bottom.
    QStringList rowNumbersShown() const;
    // "校验码：" and the draw log's head, as shown and printed.
    QString checkCodeText() const;

    // --- commands ----------------------------------------------------------
    void RunQuery();
    void SetTab(int tab);
    void InvalidateCurrent();
    void RestoreCurrent();
    void ToggleReceived();
    void ExportData();
    void PrintData();
    void ClearHistory();
    void DrawPicture();
    // The table the list or not-yet-won export writes.
    bool exportTable(int tab, TExportTable* out, QString* error) const;
    bool savePicture(const QString& fileName, QString* error) const;
    bool saveHistory(const QString& fileName, QString* error) const;
    // Direct prints of the picture wall (over as many pages as it needs)
    // and the history; false with the reason when the printer fails.
    bool printPicture(QPrinter* printer, QString* error = nullptr) const;
    bool printHistory(QPrinter* printer, QString* error = nullptr) const;
    // The same into a PDF file whose text layer is searchable.
    bool printToPdf(bool picture, const QString& fileName, QString* error = nullptr) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildUi();
    void fillPrizeBoxes();
    TWinnerListFilter currentFilter() const;
    void updateButtons();
    void setInvalid(bool invalid);
    QModelIndex currentWinner() const;
    // The selected winners in grid order (the current one when none is
    // selected); prize rows are left out.
    QModelIndexList selectedWinners() const;
    void fitColumns();
    void message(const QString& text);
    // History.txt as the history tab shows it, undone rounds marked.
    void showHistory();
    bool confirm(const QString& text);
    void directPrint(bool picture);
    bool paintPicture(QPrinter* printer, QString* error) const;
    bool paintHistory(QPrinter* printer, QString* error) const;

    TfrmPublic& m_data;
    TWinnerListModel* m_model = nullptr;
    TNotWonModel* m_notWon = nullptr;
    QComboBox* m_prizeBox = nullptr;
    QComboBox* m_batchBox = nullptr;
    QCheckBox* m_groupBox = nullptr;
    QCheckBox* m_hideInvalid = nullptr;
    QCheckBox* m_hideReceived = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTreeView* m_grid = nullptr;
    QScrollArea* m_wallScroll = nullptr;
    QLabel* m_wall = nullptr;
    QTableView* m_notWonGrid = nullptr;
    QPlainTextEdit* m_history = nullptr;
    QTabBar* m_tabs = nullptr;
    // The draw log's head, for comparing with "corvala-cli verify".
    QLabel* m_checkCode = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_invalidButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_receiveButton = nullptr;
    QImage m_picture;
    TWinnerListLogic::TWallLayout m_wallLayout;
    bool m_pictureStale = true;
    bool m_changed = false;
    bool m_filling = false;
    bool m_sized = false;
    std::function<void()> m_refresh;
    std::function<void(QAbstractItemView*, const QString&, const QString&)> m_printGrid;
};
