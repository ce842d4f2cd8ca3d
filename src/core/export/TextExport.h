// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct TExportTable;

namespace TextExport {

// Tab-separated rows without titles, CRLF after every row, GBK. A text that
// holds a tab, a line break or a double quote is put in double quotes with
// inner quotes doubled, so the columns stay apart when read back.
QByteArray tabText(const TExportTable& table);

} // namespace TextExport
