// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

// Looks only for pdftotext on the search path.
bool ReportTestSupport::popplerAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList ReportTestSupport::pdfPages(const QString& pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfFile, QStringLiteral("-")});
    // Waits up to 60 s. A timeout or a non-zero exit returns an empty list.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return {};
    }
    // pdftotext separates pages with form feeds, so splitting on '\f' gives one string per page.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}
