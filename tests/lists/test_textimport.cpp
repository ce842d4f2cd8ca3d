// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TextImport.h"

#include "lists/TImportSource.h"
#include "storage/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TextImport;

namespace {

// Each case gives a line, the delimiter to split it with, and the expected number (first field)
// and memo (later fields); name becomes the test's suffix.
struct TLineCase
{
    const char* name;
    QString line;
    QChar delimiter;
    QString number;
    QString memo;
};

class TextImportLine : public ::testing::TestWithParam<TLineCase>
{
};

TEST_P(TextImportLine, SplitsIntoNumberAndRemark)
{
    const TLineCase& c = GetParam();
    const TLine line = parseLine(c.line, c.delimiter);
    EXPECT_EQ(line.number.toStdString(), c.number.toStdString());
    EXPECT_EQ(line.memo.toStdString(), c.memo.toStdString());
}

// The cases show these rules: the first field is the number; the remaining fields are joined with
// one blank, with empty fields dropped; a tab always splits; "|" reads as a blank; quotes may hold
// the delimiter, with "" standing for one quote; an unclosed quote runs to the line's end; and
// blanks around fields are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextImportLine,
    ::testing::Values(
        TLineCase{
            "BlanksStayInsideATabField", QStringLiteral("001 John Smith"), u'\t', QStringLiteral("001 John Smith"), {}},
        TLineCase{"CommaFields", QStringLiteral("001,John Smith,Sales"), u',', QStringLiteral("001"),
                  QStringLiteral("John Smith Sales")},
        TLineCase{"TabFields", QStringLiteral("002\t张三\t销售部"), u'\t', QStringLiteral("002"),
                  QStringLiteral("张三 销售部")},
        TLineCase{"QuotedFieldHoldsTheDelimiter", QStringLiteral("\"a,b\",c"), u',', QStringLiteral("a,b"),
                  QStringLiteral("c")},
        TLineCase{"DoubledQuoteIsOneQuote", QStringLiteral("\"say \"\"hi\"\"\",x"), u',', QStringLiteral("say \"hi\""),
                  QStringLiteral("x")},
        TLineCase{"EmptyFieldsBetweenDelimitersAreKept", QStringLiteral("1,,3"), u',', QStringLiteral("1"),
                  QStringLiteral("3")},
        TLineCase{"EmptyFirstFieldGivesNoNumber", QStringLiteral(",x"), u',', {}, QStringLiteral("x")},
        TLineCase{"TabSeparatesAlsoInACommaFile", QStringLiteral("7\tx,y"), u',', QStringLiteral("7"),
                  QStringLiteral("x y")},
        TLineCase{"PipeReadsAsBlank", QStringLiteral("A|B,c"), u',', QStringLiteral("A B"), QStringLiteral("c")},
        TLineCase{"OuterBlanksTrimmed", QStringLiteral("  009  ;  x  "), u';', QStringLiteral("009"),
                  QStringLiteral("x")},
        TLineCase{"BlankLineHasNoNumber", QStringLiteral("   "), u'\t', {}, {}},
        TLineCase{"UnclosedQuoteRunsToTheEnd", QStringLiteral("\"abc,d"), u',', QStringLiteral("abc,d"), {}},
        TLineCase{"TrailingDelimiterAddsAnEmptyField", QStringLiteral("5,"), u',', QStringLiteral("5"), {}}),
    [](const ::testing::TestParamInfo<TLineCase>& info) { return std::string(info.param.name); });

// Only the first line decides. "a;b,c" picks the comma over the semicolon, a line with neither
// gives a tab, and so does an empty list.
TEST(TextImport, DelimiterComesFromTheFirstLine)
{
    EXPECT_EQ(chooseDelimiter({QStringLiteral("a;b,c"), QStringLiteral("x;y")}), u',');
    EXPECT_EQ(chooseDelimiter({QStringLiteral("a;b"), QStringLiteral("x,y")}), u';');
    EXPECT_EQ(chooseDelimiter({QStringLiteral("a b"), QStringLiteral("x,y")}), u'\t');
    EXPECT_EQ(chooseDelimiter({}), u'\t');
}

TEST(TextImport, LinesDecodeGbkUtf8AndBomsAndSplitAtAnyLineBreak)
{
    // "\r\n" is one break, but "\n\r" counts as two breaks, which gives the empty third line.
    const QString text = QStringLiteral("001,张三\r\n002,李四\n\r003");
    const QStringList expected = {QStringLiteral("001,张三"), QStringLiteral("002,李四"), QString(),
                                  QStringLiteral("003")};
    // The same lines come out of GBK bytes, UTF-8, UTF-8 with a BOM, and UTF-16 with an FF FE BOM.
    EXPECT_EQ(lines(TextCodec::toGbk(text)), expected);
    EXPECT_EQ(lines(text.toUtf8()), expected);
    EXPECT_EQ(lines("\xEF\xBB\xBF" + text.toUtf8()), expected);
    QByteArray utf16("\xFF\xFE", 2);
    // Appends the text's UTF-16 code units, two bytes each, after the BOM.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(lines(utf16), expected);
}

// A file far larger than any list is refused from its size, before a byte
// of it is read (the sparse fixture takes no disk space).
TEST(TextImport, ReadFileRefusesHugeFilesAndReadsListsWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    const QString huge = dir.filePath(QStringLiteral("huge.txt"));
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TextCodec::toGbk(QStringLiteral("001,张三\r\n002,李四")));
        QFile h(huge);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        // resize makes the file one byte over kMaxFileSize.
        ASSERT_TRUE(h.resize(kMaxFileSize + 1));
    }
    QStringList out;
    QString error;
    ASSERT_TRUE(readFile(small, &out, &error)) << error.toStdString();
    EXPECT_EQ(out, (QStringList{QStringLiteral("001,张三"), QStringLiteral("002,李四")}));
    EXPECT_FALSE(readFile(huge, &out, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("过大"))) << error.toStdString();
    // A refused read clears out, even though out still held the two lines from the read before.
    EXPECT_TRUE(out.isEmpty());
    // A missing file fails too, with a non-empty error.
    EXPECT_FALSE(readFile(dir.filePath(QStringLiteral("missing.txt")), &out, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A list read in several pieces comes whole; 取消 stops the read and the
// split into lines part-way, leaving no half list behind.
TEST(TextImport, ReadFileInPiecesAndStopsWhenCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    constexpr int kLines = 400000; // some 10 MB: three pieces
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) {
        bytes += QByteArray::number(1000000 + i) + ",员工 销售部\r\n";
    }
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList out;
    QString error;
    // readFile polls this flag; while it stays false, the whole file is read.
    std::atomic<bool> stop{false};
    ASSERT_TRUE(readFile(big, &out, &error, &stop)) << error.toStdString();
    ASSERT_EQ(out.size(), kLines);
    EXPECT_EQ(out.last(), QStringLiteral("%1,员工 销售部").arg(1000000 + kLines - 1));

    // With the flag already set, the read stops and reports TImportSource::stoppedText().
    stop = true;
    EXPECT_FALSE(readFile(big, &out, &error, &stop));
    EXPECT_EQ(error, TImportSource::stoppedText());
    EXPECT_TRUE(out.isEmpty());
    // lines() honours the same flag and returns false after splitting fewer than all lines.
    EXPECT_FALSE(lines(bytes, &out, &stop));
    EXPECT_LT(out.size(), kLines);
}

} // namespace
