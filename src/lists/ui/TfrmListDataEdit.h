// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TWaitCursor.h"

#include <QDialog>
#include <QElapsedTimer>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class TCandidateTableModel;
class TfrmGenerateNumber;
class TfrmLocateDialog;
class TfrmPictureAdjustSize;
class TfrmPictureFormatConver;
class TfrmPublic;
class TfrmUpdateZoneNo;
class TfrmXLSImportSetup;
struct TCandidate;

// "抽奖名单管理": the candidate lists and their candidates, with import,
// number generation, zone numbers and candidate pictures. The candidate grid
// reads the list page by page, so a list of a million opens at once.
class TfrmListDataEdit : public QDialog
{
    Q_OBJECT

public:
    TfrmListDataEdit(TfrmPublic& data, QWidget* parent = nullptr);
    ~TfrmListDataEdit() override;

    // Commands, also reachable from the menus and tool bars.
    void NewList();
    void DeleteList();
    void RenameList();
    void AddRecord();
    void DeleteRecord();
    void ClearList();
    void ImportData();
    // The import of one chosen file (after the open dialog).
    void ImportFile(const QString& path);
    void GenerateNumbers();
    void ExportData();
    void FindRecord();
    void SetZoneNumbers();
    void MergeMemos();
    // Guest sign-in by hand (entered in the draw log) and the grid's filter.
    void SignInRecord();
    void SignOutRecord();
    void SetPresenceFilter(int presence);
    void ImportPictureFiles();
    void ImportPictureFolder();
    void ReplacePicture();
    void ClearPicture();
    void SavePictureAs();
    void ResizePictures();
    void ConvertPictures();

    // The pictures of commands 1 and 2, after their dialogs.
    void AddPictureFiles(const QStringList& files);

    TCandidateTableModel* candidateModel() const { return m_model; }
    QTableView* candidateGrid() const { return m_grid; }
    QTableWidget* listGrid() const { return m_lists; }
    QLabel* counter() const { return m_counter; }
    QLabel* previewStatus() const { return m_status; }
    // "N 个名字含有无法显示的字符" for the current list, hidden when none.
    QLabel* undrawableNotice() const { return m_undrawable; }
    TfrmXLSImportSetup* importSetup() const { return m_importSetup; }
    TfrmGenerateNumber* generateDialog() const { return m_generate; }
    TfrmUpdateZoneNo* zoneDialog() const { return m_zone; }
    TfrmLocateDialog* locateDialog() const { return m_locate; }
    int currentGroupId() const;
    int currentRow() const;
    void selectRow(int row);
    void selectList(int row);

    // The picture menu items, in menu order (for tests and the context menu).
    QList<QAction*> pictureActions() const { return m_pictureActions; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildMenus();
    void reloadLists(int keepGroupId);
    void listChanged();
    void updateCounter();
    // Counts the current list's names with characters no installed font
    // draws and shows the count.
    void updateUndrawable();
    void updatePreview();
    void fitRowNumbers();
    void updatePictureMenu();
    void sizeCheck();
    bool assignPicture(TCandidate& candidate, const QString& file) const;
    bool confirm(const QString& text);
    void notice(const QString& text);
    bool commitPendingEdit();

    // The progress bar of long operations, with a Cancel button and the wait
    // cursor; step() keeps the window responsive and returns false once the
    // user cancelled.
    void beginProgress(qint64 total);
    bool stepProgress(qint64 i);
    void endProgress();

    TfrmPublic& m_data;
    TCandidateTableModel* m_model;
    QTableWidget* m_lists;
    QTableView* m_grid;
    QToolButton* m_pictureButton;
    QMenu* m_pictureMenu;
    QLabel* m_preview;
    QLabel* m_status;
    QLabel* m_counter;
    QLabel* m_undrawable;
    QProgressBar* m_progress;
    QPushButton* m_cancelButton;
    QList<QAction*> m_pictureActions;
    QList<QAction*> m_dataActions;
    QList<QAction*> m_lockedActions;
    TfrmXLSImportSetup* m_importSetup;
    TfrmGenerateNumber* m_generate;
    TfrmUpdateZoneNo* m_zone;
    TfrmLocateDialog* m_locate;
    TfrmPictureAdjustSize* m_adjustSize;
    TfrmPictureFormatConver* m_convert;
    QString m_lastFolder;
    qint64 m_progressStep = 1;
    qsizetype m_undrawableCount = 0;
    bool m_busy = false;
    bool m_cancelled = false;
    bool m_fillingLists = false;
    // An import checks only the characters it brought against the fonts.
    bool m_importReload = false;
    QElapsedTimer m_pump;
    // Held from beginProgress() to endProgress().
    std::optional<TWaitCursor> m_waitCursor;
    QSize m_previewSize;
};
