// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TWinnerStore.h"
#include "winners/report/TReportLayout.h"
#include "winners/report/TReportTable.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QPrinter;
struct TSystemSettings;

// What an automatic print did, for the operator.
struct TPrintOutcome
{
    int Rows = 0;
    int Pages = 0;
    bool Printed = false; // went to a printer
    QString PdfFile; // written instead of printing
    QString Message; // to show; empty when printing went as asked
};

// The winners report ("中奖名单"): title, print date, page number and a
// table of number, time, prize, batch, winner and a blank remark column,
// printed after a round when automatic printing is on.
class TWinnersReport
{
public:
    static QString Title();
    // The stored layout: A4 portrait, "宋体" throughout. A check code (the
    // draw log's head) is printed in the page footer when given.
    static TReportLayout Layout(const QString& checkCode = {});
    // Fields Prize, BatchNo, Number, Memo, DateTime.
    static TReportTable Data(const QList<TLastWinnerRow>& rows);

    // The system's default printer (else the first one); nullptr when the
    // machine has none.
    static std::unique_ptr<QPrinter> DefaultPrinter();

    // Prints the winners that "AutoPrintMode" selects, "AutoPrintCopies"
    // copies collated, on the default printer. Without a printer, or when
    // the printer refuses the job, the report is written as a PDF into the
    // program folder instead and the outcome says where.
    static bool PrintLastWinners(const TWinnerStore& winners, const TSystemSettings& settings, const QString& appPath,
                                 TPrintOutcome* outcome, QString* error);
    // The same with everything given; printer nullptr means no printer.
    static bool PrintLastWinners(const TWinnerStore& winners, int mode, int copies, QPrinter* printer,
                                 const QString& appPath, const QDateTime& printTime, TPrintOutcome* outcome,
                                 QString* error);

    // "中奖名单_yyyyMMdd_hhmmss.pdf" in the folder, numbered on when taken,
    // so an earlier round's list is never overwritten.
    static QString PdfFileName(const QString& folder, const QDateTime& time);
};
