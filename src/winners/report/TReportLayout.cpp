// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/report/TReportLayout.h"

QSizeF TReportUnits::pageSize(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    // A4 is 210 × 297 mm; times 96/26.5 that is about 760.8 × 1075.9 units. Landscape swaps the
    // two sides.
    const QSizeF mm = QPageSize(paper).size(QPageSize::Millimeter);
    const QSizeF units(mm.width() * kPerMm, mm.height() * kPerMm);
    return orientation == QPageLayout::Landscape ? units.transposed() : units;
}

// Later bands of the same kind are never returned.
const TReportBand* TReportLayout::band(TReportBandKind kind) const
{
    for (const TReportBand& b : Bands) {
        if (b.Kind == kind) {
            return &b;
        }
    }
    return nullptr;
}
