// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestSupport.h"

#include "winners/report/TPdfText.h"
#include "winners/report/TReportEngine.h"
#include "winners/report/TReportTable.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the program prints: fixed texts with characters that share glyphs
// with Kangxi radicals (日 一 页 工), digits after Latin letters, full-width
// punctuation and a name from CJK Extension A.
const QStringList kLines = {
    u"打印日期：2024-01-20  第1页"_s, u"一等奖 华为MateBook X Pro"_s, u"员工A012 13800138000"_s,
    u"京东购物卡500元（补抽） √"_s,   u"校验码：9f86d081884c7d65"_s,  u"李䶮 丨 长 见 门 车"_s,
};

// The CJK faces a Debian desktop may have; the ones installed are checked.
QStringList installedCjkFaces()
{
    QStringList out;
    const QStringList families = QFontDatabase::families();
    for (const QString& face : {u"Noto Sans CJK SC"_s, u"Noto Serif CJK SC"_s, u"WenQuanYi Micro Hei"_s,
                                u"WenQuanYi Zen Hei"_s, u"AR PL UMing CN"_s}) {
        if (families.contains(face)) {
            out << face;
        }
    }
    return out;
}

QString extracted(const QString& pdf)
{
    const QStringList pages = ReportTestSupport::pdfPages(pdf);
    QStringList lines;
    for (const QString& page : pages) {
        for (const QString& line : page.split(u'\n')) {
            const QString simple = line.simplified();
            if (!simple.isEmpty()) {
                lines << simple;
            }
        }
    }
    return lines.join(u'\n');
}

// A minimal PDF laid out the way Qt writes one, with a ToUnicode map that
// uses each form a CMap may take.
QByteArray handMadePdf(const QByteArray& cmap)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [] /Count 0 >>");
    object("<< /Type /Font /Subtype /Type0 /ToUnicode 4 0 R >>");
    object("<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream");
    object("<< /Producer (after the map) >>");
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets) {
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Every object the cross-reference table names starts where it says.
void expectConsistentXref(const QByteArray& pdf)
{
    const qsizetype at = pdf.lastIndexOf("startxref");
    ASSERT_GE(at, 0);
    const qsizetype xref = pdf.mid(at + 9).trimmed().split('\n').first().toLongLong();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref")) << xref;
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const int count = lines.at(1).split(' ').at(1).toInt();
    for (int n = 1; n < count; ++n) {
        const qsizetype offset = lines.at(2 + n).left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray(QByteArray::number(n) + " 0 obj"))) << "object " << n;
    }
}

} // namespace

TEST(PdfText, RadicalsStrokesAndControlsReadAsWhatTheGlyphDraws)
{
    struct Case
    {
        char32_t in;
        char32_t out;
    };
    const Case cases[] = {
        {0x2F47, 0x65E5}, // ⽇ -> 日
        {0x2F00, 0x4E00}, // ⼀ -> 一
        {0x2F2F, 0x5DE5}, // ⼯ -> 工
        {0x2EF3, 0x9F9F}, // ⻳ -> 龟, a decomposable supplement radical
        {0x0009, 0x0020}, // the tab shares the space's glyph
        {0x4E00, 0x4E00}, {0x4DAE, 0x4DAE}, // 䶮 stays
        {U'A', U'A'},     {0xFF1A, 0xFF1A}, // ：
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uint(TPdfText::ReadableCharacter(c.in)), uint(c.out)) << std::hex << uint(c.in);
    }
}

TEST(PdfText, RepairRewritesEveryFormOfTheMapAndKeepsTheCrossReferences)
{
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                            "2 beginbfchar\n<0001> <2F47>\n<0002> <0041>\nendbfchar\n"
                            "2 beginbfrange\n<0003> <0005> [<2F00> <0009> <671F>]\n<0006> <0007> <2F00>\nendbfrange\n"
                            "endcmap\nend\nend\n";
    const QByteArray pdf = handMadePdf(cmap);
    bool changed = false;
    const QByteArray repaired = TPdfText::Repair(pdf, &changed);
    ASSERT_TRUE(changed);
    expectConsistentXref(pdf);
    expectConsistentXref(repaired);
    // Radicals became ideographs, the tab a space; a linear range of
    // radicals is spelt out (⼀ ⼁ -> 一 丨); other text is kept.
    for (const QByteArray& entry :
         {QByteArray("<0001> <65E5>"), QByteArray("<0002> <0041>"), QByteArray("<0003> <4E00>"),
          QByteArray("<0004> <0020>"), QByteArray("<0005> <671F>"), QByteArray("<0006> <4E00>"),
          QByteArray("<0007> <4E28>")}) {
        EXPECT_TRUE(repaired.contains(entry)) << entry.constData();
    }
    EXPECT_FALSE(repaired.contains("2F47"));
    EXPECT_TRUE(repaired.contains("/Producer (after the map)"));

    // A map with nothing to repair and files that are not laid out as Qt
    // writes them come back byte for byte.
    const QByteArray clean = handMadePdf("1 beginbfchar\n<0001> <65E5>\nendbfchar\n");
    for (const QByteArray& input : {clean, QByteArray("not a pdf"), pdf.left(pdf.size() - 40), QByteArray()}) {
        EXPECT_EQ(TPdfText::Repair(input, &changed), input);
        EXPECT_FALSE(changed);
    }
}

TEST(PdfText, ReportPdfsExtractToTheirTextWithEveryInstalledChineseFace)
{
    REQUIRE_POPPLER();
    const QStringList faces = installedCjkFaces();
    if (faces.isEmpty()) {
        GTEST_SKIP()
            << "no Chinese face installed (tools/install-deps.sh installs fonts-wqy-microhei and fonts-noto-cjk)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& face : faces) {
        TReportLayout layout;
        TReportBand header;
        header.Kind = TReportBandKind::btPageHeader;
        header.Height = 400;
        for (int i = 0; i < kLines.size(); ++i) {
            TReportObject o;
            o.Bounds = QRectF(40, 40 + 40 * i, 680, 30);
            o.Text = kLines.at(i);
            o.Font.Name = face;
            o.Font.Size = 12;
            o.WordWrap = false;
            header.Objects << o;
        }
        layout.Bands = {header};
        const TReportTable none;
        TReportEngine engine(layout, &none);
        QString error;
        ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
        const QString pdf = dir.filePath(face + u".pdf"_s);
        ASSERT_TRUE(engine.writePdf(pdf, {}, &error)) << error.toStdString();
        QStringList expected;
        for (const QString& line : kLines) {
            expected << line.simplified();
        }
        EXPECT_EQ(extracted(pdf), expected.join(u'\n')) << face.toStdString();
    }
}
