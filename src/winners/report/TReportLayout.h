// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A banded report layout: pages of bands (page header, one data band per
// row, footers), each holding text objects. Positions and sizes are report
// units: the screen units the stored layouts were designed in, where an A4
// page is 760 units wide. Texts hold expressions in brackets, see
// TReportExpression.

namespace TReportUnits {
// Units per millimetre: 96 screen pixels per 26.5 mm, the scale the stored
// layouts were made with.
constexpr qreal kPerMm = 96.0 / 26.5;
// Font sizes are points on a 96 dpi screen: one point is 4/3 units.
constexpr qreal kPerPoint = 96.0 / 72.0;

QSizeF pageSize(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);
} // namespace TReportUnits

struct TReportFont
{
    QString Name = QStringLiteral("宋体");
    qreal Size = 9; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
};

// Which sides of an object get a frame line.
enum TReportFrameLine {
    flNone = 0,
    flLeft = 1,
    flTop = 2,
    flRight = 4,
    flBottom = 8,
    flAll = flLeft | flTop | flRight | flBottom,
};

struct TReportObject
{
    // Page position in units; the top is in the same coordinates as the top
    // of the band that holds the object, as in the designer.
    QRectF Bounds;
    QString Text;
    TReportFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int FrameLines = flNone;
    qreal FrameWidth = 1;
    QColor FrameColor = Qt::black;
    qreal GapX = 2; // inner gap between frame and text
    qreal GapY = 0;
    bool WordWrap = true;
    // Grows to the width of its text (keeping the right edge when right-aligned).
    bool AutoWidth = false;
    // Numeric field values of 0 print as nothing.
    bool HideZeros = false;
    // Grows downwards to hold all lines of its wrapped text.
    bool Stretched = false;
};

enum class TReportBandKind {
    btPageHeader,
    btMasterData, // once per data row
    btMasterFooter, // once after the last row
    btReportSummary, // once at the end of the report
    btPageFooter, // at the bottom of every page
};

struct TReportBand
{
    TReportBandKind Kind = TReportBandKind::btMasterData;
    qreal Top = 0; // design position, only to place the band's objects
    qreal Height = 0;
    // Grows to hold its stretched objects; the objects that end at the band's
    // bottom grow with it so table cells stay aligned.
    bool Stretched = false;
    QList<TReportObject> Objects;
};

struct TReportPage
{
    QPageSize::PageSizeId Paper = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    // Where bands may print, in units from the paper's edges.
    QMarginsF Margins;

    QSizeF size() const { return TReportUnits::pageSize(Paper, Orientation); }
};

struct TReportLayout
{
    TReportPage Page;
    QList<TReportBand> Bands;

    // The first band of the kind, or nullptr.
    const TReportBand* band(TReportBandKind kind) const;
};
