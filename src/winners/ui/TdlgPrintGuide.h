// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winners/ui/TGridReport.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TReportEngine;

// "页面设置": paper, orientation, title and body font of one print.
class TdlgPrintPageSetup : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgPrintPageSetup(QWidget* parent = nullptr);
    // The paper entries and their Windows paper codes.
    static const QList<std::pair<QString, int>>& PaperEntries();
    static QPageSize::PageSizeId PaperOfCode(int code);

    void load(const TGridReportOptions& options);
    void store(TGridReportOptions* options) const;

    QComboBox* paperBox() const { return m_paper; }
    QRadioButton* landscapeButton() const { return m_landscape; }
    QLineEdit* titleEdit() const { return m_title; }

private:
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_fontLabel = nullptr;
    TReportFont m_font;
};

// "打印预览": pages of a prepared report with zoom steps and page turning.
class TdlgPrintPreview : public QDialog
{
    Q_OBJECT

public:
    TdlgPrintPreview(const TReportEngine& engine, QWidget* parent = nullptr);

    int page() const { return m_page; }
    qreal zoom() const { return m_zoom; }
    QString zoomText() const;
    void setPage(int page);
    void setZoom(qreal zoom, const QString& caption = {});
    // "页宽", "全页", "双页".
    void fitWidth();
    void fitPage();
    void twoPages();
    QPushButton* button(const QString& caption) const;

Q_SIGNALS:
    void printRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    const TReportEngine& m_engine;
    QScrollArea* m_area = nullptr;
    QLabel* m_view = nullptr;
    QToolButton* m_zoomButton = nullptr;
    QList<QPushButton*> m_buttons;
    int m_page = 0;
    qreal m_zoom = 1.0;
    int m_fit = 0; // 0 none, 1 width, 2 page, 3 two pages
};

// "打印向导": chooses the grid columns to print, then printer, copies and
// pages; previews and prints the table report. Without a printer the report
// goes to a PDF file the operator names.
class TdlgPrintGuide : public QDialog
{
    Q_OBJECT

public:
    TdlgPrintGuide(const QAbstractItemView* grid, const QString& title, const QString& pdfFolder,
                   QWidget* parent = nullptr);
    ~TdlgPrintGuide() override;

    // Shows the wizard modally for the grid.
    // A footer, when given, prints on every page (the winners list's 校验码).
    static void PrintGrid(const QAbstractItemView* grid, const QString& title, const QString& pdfFolder,
                          QWidget* parent = nullptr, const QString& footer = {});
    void setFooter(const QString& footer) { m_options.Footer = footer; }

    static QString PdfEntry() { return QStringLiteral("[PDF文件]"); }

    QListWidget* fieldList() const { return m_fields; }
    QCheckBox* sequenceBox() const { return m_sequence; }
    QComboBox* printerBox() const { return m_printer; }
    QSpinBox* copiesBox() const { return m_copies; }
    QRadioButton* pagesButton() const { return m_pagesButton; }
    QLineEdit* pagesEdit() const { return m_pagesEdit; }
    QPushButton* button(const QString& caption) const;
    int step() const;
    TGridReportOptions& options() { return m_options; }
    const TGridDataSet& data() const { return m_data; }

    // The chosen columns; "请选择所要打印字段！" when none is.
    QList<int> chosenColumns() const;
    // Builds the report; false (and the operator told) without a field.
    bool BuildReport();
    TReportEngine* engine() const { return m_engine.get(); }
    void Next();
    void Back();
    void PageSetup();
    void Preview();
    // Prints (or writes the PDF file) with the page range and copies; the
    // file name is asked unless given.
    bool Print(const QString& pdfFile = {});
    QString lastPdfFile() const { return m_lastPdf; }

private:
    TGridDataSet m_data;
    TGridReportOptions m_options;
    QString m_pdfFolder;
    std::unique_ptr<TReportEngine> m_engine;
    QStackedWidget* m_steps = nullptr;
    QListWidget* m_fields = nullptr;
    QCheckBox* m_sequence = nullptr;
    QComboBox* m_printer = nullptr;
    QSpinBox* m_copies = nullptr;
    QRadioButton* m_allPages = nullptr;
    QRadioButton* m_pagesButton = nullptr;
    QLineEdit* m_pagesEdit = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_back = nullptr;
    QList<QPushButton*> m_buttons;
    QString m_lastPdf;
};
