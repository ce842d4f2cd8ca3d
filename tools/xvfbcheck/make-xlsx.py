#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a small staff list as an .xlsx (inline strings, an entry date in a
# date format, written by hand with zipfile, so the check does not depend on
# our own writers):
#   make-xlsx.py OUT.xlsx ROWS
import sys
import zipfile
from xml.sax.saxutils import escape

out, rows = sys.argv[1], int(sys.argv[2])
depts = ["销售部", "研发中心", "财务部", "人力资源部"]


def cell(ref, value, style=None):
    if style is not None:
        return f'<c r="{ref}" s="{style}"><v>{value}</v></c>'
    if isinstance(value, (int, float)):
        return f'<c r="{ref}"><v>{value}</v></c>'
    return f'<c r="{ref}" t="inlineStr"><is><t>{escape(value)}</t></is></c>'


lines = ['<row r="1">' + cell("A1", "工号") + cell("B1", "姓名") + cell("C1", "部门") + cell("D1", "入职日期") + "</row>"]
for i in range(1, rows + 1):
    r = i + 1
    lines.append(f'<row r="{r}">' + cell(f"A{r}", 1000 + i) + cell(f"B{r}", f"员工{i:03d}")
                 + cell(f"C{r}", depts[i % 4]) + cell(f"D{r}", 45000 + i * 3, 1) + "</row>")
sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
         'spreadsheetml/2006/main"><sheetData>' + "".join(lines) + "</sheetData></worksheet>")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.'
               'openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/'
               'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/'
               'xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
               'officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" '
               'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override '
               'PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.'
               'spreadsheetml.styles+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
               'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.'
               'openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
               '</Relationships>')
    z.writestr("xl/workbook.xml", '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.'
               'openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/'
               'officeDocument/2006/relationships"><sheets><sheet name="员工名单" sheetId="1" r:id="rId1"/>'
               '</sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="'
               'http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="'
               'http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="'
               'worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/'
               'officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>')
    # Cell format 1 shows its number as a date (built-in format 14).
    z.writestr("xl/styles.xml", '<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.'
               'openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/></font></fonts>'
               '<fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1">'
               '<border/></borders><cellStyleXfs count="1"><xf numFmtId="0"/></cellStyleXfs><cellXfs count="2">'
               '<xf numFmtId="0" xfId="0"/><xf numFmtId="14" xfId="0" applyNumberFormat="1"/></cellXfs>'
               '</styleSheet>')
    z.writestr("xl/worksheets/sheet1.xml", sheet)
