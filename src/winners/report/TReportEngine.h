// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winners/report/TReportLayout.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

class IReportDataSet;
class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// A band as it lands on a page: which band, for which data row (-1 for the
// other bands), at which height of the page, how high after stretching.
struct TReportPlacedBand
{
    int Band = 0;
    int Row = -1;
    qreal Top = 0;
    qreal Height = 0;
};

struct TReportPrintOptions
{
    QList<int> Pages; // from 1; empty prints all
    int Copies = 1;
    bool Collate = true;
    QString DocumentName;
};

// Lays a banded report out on pages and paints it: the page header at the
// top of every page, one data band per row until the page is full, the
// master footer and summary after the last row, the page footer at the
// bottom of every page. Painting maps report units onto the whole paper.
class TReportEngine
{
public:
    // The data set is not owned and must outlive prepare() and painting.
    TReportEngine(TReportLayout layout, const IReportDataSet* data);

    const TReportLayout& layout() const { return m_layout; }
    // [DATE] and [TIME]; the time of prepare() unless set before.
    void setPrintTime(const QDateTime& time) { m_printTime = time; }
    QDateTime printTime() const { return m_printTime; }

    // Pages the report. False with an error when a text names a field the
    // data set does not have.
    bool prepare(QString* error);
    int pageCount() const { return int(m_pages.size()); }
    // The bands of a page (from 0), top to bottom.
    QList<TReportPlacedBand> pageBands(int page) const;

    // Paints a page (from 0) in report units: the painter's transform must
    // map units to the device with the paper's top left corner at the origin.
    void renderPage(QPainter* painter, int page) const;
    // A page as a picture on white paper, for previews.
    QImage renderImage(int page, qreal dotsPerInch) const;

    // The width in units that the text's longest line takes in the font,
    // as painting lays it out.
    static qreal textWidth(const TReportFont& font, const QString& text);

    // The installed face a layout's font name ends up with ("宋体" has none
    // outside Windows).
    static QString resolvedFamily(const QString& face);

    // Prints without a dialog. Copies the printer cannot make itself are
    // painted one after another, collated or not.
    bool print(QPrinter* printer, const TReportPrintOptions& options, QString* error) const;
    bool writePdf(QIODevice* device, const TReportPrintOptions& options, QString* error) const;
    // Replaces the file atomically.
    bool writePdf(const QString& fileName, const TReportPrintOptions& options, QString* error) const;

private:
    qreal bandHeight(const TReportBand& band, int row) const;
    bool writePdfRaw(QIODevice* device, const TReportPrintOptions& options, QString* error) const;
    bool paint(QPagedPaintDevice* device, const TReportPrintOptions& options, int copiesToPaint, QString* error) const;
    void renderObject(QPainter* painter, const TReportObject& object, const QRectF& rect, const QString& text) const;

    TReportLayout m_layout;
    const IReportDataSet* m_data = nullptr;
    QDateTime m_printTime;
    QList<QList<TReportPlacedBand>> m_pages;
};
