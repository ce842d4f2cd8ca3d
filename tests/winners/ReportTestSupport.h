// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ReportTestSupport {

// True when poppler's pdftotext and pdftoppm can be run.
bool popplerAvailable();
// The text of each page of a PDF, in reading layout.
QStringList pdfPages(const QString& pdfFile);

} // namespace ReportTestSupport

#define REQUIRE_POPPLER()                                                                                              \
    do {                                                                                                               \
        if (!ReportTestSupport::popplerAvailable()) {                                                                  \
            GTEST_SKIP() << "pdftotext (package poppler-utils) is not installed";                                      \
        }                                                                                                              \
    } while (false)
