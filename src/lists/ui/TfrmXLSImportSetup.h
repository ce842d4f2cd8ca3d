// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/TImportSource.h"
#include "lists/TZoneColumn.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class TImportSheetModel;

// "导入抽奖数据": chooses the sheet (or table) of a workbook or Access file,
// the header option, and which columns make the number; the rest goes into
// the remark. The caller reads the rows through sheet() and reader options
// after OK.
class TfrmXLSImportSetup : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmXLSImportSetup(QWidget* parent = nullptr);
    ~TfrmXLSImportSetup() override;

    // Opens the file; false with the reason (naming the file) when it cannot
    // be read. Call before exec().
    bool setFile(const QString& path, QString* error);
    // Drops the file after an import.
    void closeFile();

    const TImportSheet& sheet() const { return m_sheet; }
    QList<bool> checkedColumns() const;
    QString separator() const;
    bool align() const;

    // The list manager offers zone numbers from a column (a department gives
    // each department its zone); other callers import no zones.
    void setZoneColumnOffered(bool offered);
    // The chosen zone column over the sheet, or an unset one.
    TZoneColumn zoneColumn() const;
    QCheckBox* zoneBox() const { return m_zoneBox; }
    QComboBox* zoneColumnBox() const { return m_zoneColumn; }
    QListWidget* zoneMap() const { return m_zoneMap; }

    QComboBox* sheetBox() const { return m_sheets; }
    QCheckBox* headerBox() const { return m_header; }
    QListWidget* columnList() const { return m_columns; }
    QLabel* rowCountLabel() const { return m_rowCount; }

private:
    void loadSheet(int index, bool sameSheet);
    void showSheet(bool keepChecks);
    void showZoneMap();

    std::unique_ptr<TImportSource> m_source;
    TImportSheet m_sheet;
    int m_loaded = -1;
    QLabel* m_file;
    QComboBox* m_sheets;
    QCheckBox* m_header;
    QCheckBox* m_align;
    QLineEdit* m_separator;
    QListWidget* m_columns;
    QTableView* m_preview;
    TImportSheetModel* m_model;
    QLabel* m_rowCount;
    QWidget* m_zoneGroup;
    QCheckBox* m_zoneBox;
    QComboBox* m_zoneColumn;
    QListWidget* m_zoneMap;
};
