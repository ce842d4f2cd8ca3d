// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QPrinter;

// Keeps the text layer of the PDF files the program writes searchable.
//
// Qt's PDF writer tells a reader which character each glyph stands for by
// asking the font which code points draw that glyph and taking the lowest.
// CJK fonts such as Noto Sans CJK draw a Kangxi radical (U+2F00..) and its
// ideograph with one glyph, and the radical's code point is the lower one:
// "日期" on paper came out of pdftotext as "⽇期", and a search for "一等奖"
// found nothing. The same happens to the space, which shares its glyph with
// the tab. The writer's maps are repaired afterwards: every radical, stroke
// or control character becomes the ideograph or space the same glyph draws.
namespace TPdfText {

// The character a reader should get for a glyph Qt mapped to `code`:
// `code` itself unless it is a radical, a CJK stroke or a control character.
char32_t ReadableCharacter(char32_t code);

// The PDF with its ToUnicode maps repaired. A file that is not laid out the
// way Qt writes it comes back unchanged; changed tells whether anything was
// replaced.
QByteArray Repair(const QByteArray& pdf, bool* changed = nullptr);

// Repairs a PDF file in place, replacing it atomically when anything changed.
bool RepairFile(const QString& fileName, QString* error = nullptr);

// Printing to a CUPS queue sends the queue a PDF that Qt writes, with the
// same unrepaired text. Instead the pages are painted into a PDF file here,
// repaired, and handed to CUPS with "lp" (the copies are in the file). Used
// for a printer that is a real queue when "lp" is installed; otherwise the
// pages are painted on the printer as they are.
bool Print(QPrinter* printer, const std::function<bool(QPrinter* target, QString* error)>& paint,
           QString* error = nullptr);

} // namespace TPdfText
