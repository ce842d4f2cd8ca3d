// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/template/ComponentStream.h"
#include "draw/template/SceneTemplateFile.h"
#include "storage/TextCodec.h"

#include <gtest/gtest.h>

using namespace ComponentStream;

namespace {

// Builds a TValue whose payload is the given raw bytes under the given tag. The tests use it where
// they want to control the exact encoding rather than let a TValue factory choose it.
TValue value(TValueType type, QByteArray data)
{
    TValue v;
    v.type = type;
    v.data = std::move(data);
    return v;
}

// One component that carries every value tag the reader knows.
TComponent everyValueType()
{
    TComponent c;
    c.className = "TALabel";
    c.name = "Sample";
    // A list whose elements carry three different tags (integer, wide-character string, boolean),
    // so the reader must switch tag per element and not per list.
    TValue list;
    list.type = vaList;
    list.list = {TValue::Integer(1), TValue::String(QStringLiteral("二")), TValue::Boolean(true)};
    TValue collection;
    collection.type = vaCollection;
    // The collection holds three items: one with properties, one with only an order value, and one
    // default item with neither. Together they cover every optional part of an item, including the
    // empty case.
    TCollectionItem first;
    first.properties = {{"Color", TValue::Integer(255)}, {"Alpha", TValue::Integer(50)}};
    TCollectionItem second;
    second.hasOrder = true;
    second.order = TValue::Integer(1);
    collection.items = {first, second, TCollectionItem()};
    TValue nil;
    nil.type = vaNil;
    // The integers are sized so each lands in a different width. The assertions below expect -5 to
    // read back as vaInt8, 1000 as vaInt16, -100000 as vaInt32 and 0x123456789 as vaInt64. The
    // 300-character string is expected to be vaLString, and the non-Latin "Wide" string is
    // expected to be vaWString.
    c.properties = {
        {"I8", TValue::Integer(-5)},
        {"I16", TValue::Integer(1000)},
        {"I32", TValue::Integer(-100000)},
        {"I64", TValue::Integer(0x123456789LL)},
        {"Ext", TValue::Extended(-2.5)},
        {"Dbl", value(vaDouble, QByteArray("\x00\x00\x00\x00\x00\x00\xf8\x3f", 8))},
        {"Sgl", value(vaSingle, QByteArray("\x00\x00\xc0\x3f", 4))},
        {"Cur", value(vaCurrency, QByteArray("\x10\x27\x00\x00\x00\x00\x00\x00", 8))},
        {"Date", value(vaDate, QByteArray("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8))},
        {"Short", TValue::String(QStringLiteral("abc"))},
        {"Long", TValue::String(QString(300, u'x'))},
        {"Wide", TValue::String(QStringLiteral("{主标题}"))},
        {"Ansi", value(vaString, QByteArray("\xd6\xd0\xce\xc4"))}, // "中文" in GBK
        {"Utf8", value(vaUTF8String, QByteArray("\xe5\xa5\x96"))},
        {"Enum", TValue::Ident("taCenter")},
        {"No", TValue::Boolean(false)},
        {"Yes", TValue::Boolean(true)},
        {"Font.Style", TValue::Set({"fsBold", "fsItalic"})},
        {"EmptySet", TValue::Set({})},
        {"Bin", TValue::Binary(QByteArray("\x00\x01\xff", 3))},
        {"List", list},
        {"Items", collection},
        {"Nil", nil},
    };
    // The reader must keep both the 0xF2 prefix and the child position. childPos.integer is
    // checked as 3 after the round trip.
    TComponent child;
    child.prefix = 0xF2; // child position given
    child.childPos = TValue::Integer(3);
    child.className = "TAImage";
    child.name = "Inner";
    c.children = {child};
    return c;
}

// Serialises one component with WriteRecord into a fresh buffer. The result starts with the "TPF0"
// signature, as the first test asserts.
QByteArray record(const TComponent& c)
{
    QByteArray out;
    WriteRecord(out, c);
    return out;
}

} // namespace

TEST(ComponentStream, EveryValueTypeRoundTripsByteForByte)
{
    const TComponent original = everyValueType();
    const QByteArray bytes = record(original);
    ASSERT_TRUE(bytes.startsWith("TPF0"));

    TReader reader(bytes);
    TComponent read;
    QString error;
    ASSERT_TRUE(reader.ReadRecord(&read, &error)) << error.toStdString();
    // atEnd proves that the reader consumed exactly one record and left no trailing bytes.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(read == original);
    // Writing what was read must reproduce the input exactly. The reader therefore has to keep
    // each value's tag and payload as they arrived, not re-pick a width or a string form.
    EXPECT_EQ(record(read), bytes);

    // The values mean what they should.
    const auto find = [&](const char* name) {
        for (const TProperty& p : read.properties) {
            if (p.name == name) {
                return p.value;
            }
        }
        ADD_FAILURE() << name;
        return TValue();
    };
    EXPECT_EQ(find("I8").type, vaInt8);
    EXPECT_EQ(find("I16").type, vaInt16);
    EXPECT_EQ(find("I32").type, vaInt32);
    EXPECT_EQ(find("I64").type, vaInt64);
    EXPECT_EQ(find("I64").integer, 0x123456789LL);
    EXPECT_DOUBLE_EQ(find("Ext").toDouble(), -2.5);
    EXPECT_DOUBLE_EQ(find("Dbl").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(find("Sgl").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(find("Cur").toDouble(), 1.0);
    EXPECT_EQ(find("Long").type, vaLString);
    EXPECT_EQ(find("Wide").type, vaWString);
    EXPECT_EQ(find("Wide").toString(), QStringLiteral("{主标题}"));
    // The "Ansi" payload is decoded as GBK, per its comment where it is built, and the "Utf8"
    // payload as UTF-8. Only "Wide" keeps its text unconverted.
    EXPECT_EQ(find("Ansi").toString(), QStringLiteral("中文"));
    EXPECT_EQ(find("Utf8").toString(), QStringLiteral("奖"));
    EXPECT_EQ(read.children.at(0).childPos.integer, 3);
}

TEST(ComponentStream, ExtendedKeepsDoubles)
{
    // Exact equality over zero, signs, a non-terminating fraction and values near both ends of the
    // double range shows the 80-bit form loses nothing when built from a double.
    for (const double d : {0.0, 1.0, -1.0, 0.1, 123456.789, 1e300, -4.9e-300}) {
        EXPECT_DOUBLE_EQ(TValue::Extended(d).toDouble(), d) << d;
    }
    // 1.0 in the 80-bit format: mantissa 0x8000000000000000, exponent 16383.
    EXPECT_EQ(TValue::Extended(1.0).data, QByteArray("\x00\x00\x00\x00\x00\x00\x00\x80\xff\x3f", 10));
}

// Feeds every proper prefix of a valid record, from 0 bytes up to one byte short, to the reader.
// Each prefix must fail with a non-empty message. The loop stops before the full size, which is
// the one length that should read.
TEST(ComponentStream, EveryTruncationIsAnErrorNeverACrash)
{
    const QByteArray bytes = record(everyValueType());
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        TReader reader(QByteArrayView(bytes).first(size));
        TComponent read;
        QString error;
        EXPECT_FALSE(reader.ReadRecord(&read, &error)) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
    }
}

TEST(ComponentStream, BadInputIsRefusedWithAReason)
{
    // head is a valid record start (signature, class name TALabel, name X). Each case below
    // appends only the faulty property bytes to it.
    const QByteArray head = QByteArray("TPF0\x07TALabel\x01X", 14);
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"no signature", QByteArray("TPF1\x07TALabel\x01X\x00\x00", 16), "TPF0"},
        {"long string longer than the file", head + QByteArray("\x01P\x0c\xff\xff\xff\x7f", 8), "长度"},
        {"negative length", head + QByteArray("\x01P\x0a\xff\xff\xff\xff", 8), "长度"},
        {"wide string longer than the file", head + QByteArray("\x01P\x12\x00\x00\x00\x40", 8), "长度"},
        {"unknown value tag", head + QByteArray("\x01P\x30", 3), "未知的值类型"},
        {"collection item without list mark", head + QByteArray("\x01P\x0e\x05", 4), "集合项"},
        {"no class name", QByteArray("TPF0\x00\x00\x00\x00", 8), "类名"},
    };
    // The error text must contain each case's reason fragment, so a rejected file still tells the
    // user which check failed.
    for (const auto& c : cases) {
        TReader reader(c.bytes);
        TComponent read;
        QString error;
        EXPECT_FALSE(reader.ReadRecord(&read, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.what << ": " << error.toStdString();
    }
}

TEST(ComponentStream, NestingIsCapped)
{
    QByteArray lists(200, char(vaList));
    // The zero bytes after the list tags give the input the same shape that reads successfully
    // below at a smaller depth. The 200-deep version can therefore only fail on depth.
    QByteArray bytes =
        QByteArray("TPF0\x07TALabel\x01X\x01P", 16) + lists + QByteArray(200, '\0') + QByteArray(2, '\0');
    TReader reader(bytes);
    TComponent read;
    QString error;
    EXPECT_FALSE(reader.ReadRecord(&read, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("嵌套"))) << error.toStdString();

    // The same nesting within the cap reads.
    const int depth = kMaxDepth - 2;
    bytes = QByteArray("TPF0\x07TALabel\x01X\x01P", 16) + QByteArray(depth, char(vaList)) + QByteArray(depth, '\0')
        + QByteArray(2, '\0');
    TReader ok(bytes);
    EXPECT_TRUE(ok.ReadRecord(&read, &error)) << error.toStdString();
}

TEST(ComponentStream, DumpShowsClassNamePropertiesAndChildren)
{
    TComponent c;
    c.className = "TPanel";
    c.name = "ScenePanel";
    c.properties = {{"Width", TValue::Integer(1024)}, {"Caption", TValue::String(QStringLiteral("它's"))}};
    TComponent child;
    child.className = "TALabel";
    child.name = "MainTitle";
    child.properties = {{"Font.Style", TValue::Set({"fsBold"})}, {"Alignment", TValue::Ident("taCenter")}};
    c.children = {child};
    // The text form puts "object Name: Class" per component, indents two spaces per level, writes
    // "Name = value" lines, and quotes strings with an embedded quote doubled ('它''s'). It writes
    // sets in brackets and identifiers bare, and closes each object with "end".
    EXPECT_EQ(Dump(c),
              QStringLiteral("object ScenePanel: TPanel\n"
                             "  Width = 1024\n"
                             "  Caption = '它''s'\n"
                             "  object MainTitle: TALabel\n"
                             "    Font.Style = [fsBold]\n"
                             "    Alignment = taCenter\n"
                             "  end\n"
                             "end\n"));
}

TEST(SceneTemplateFile, KeepsTheRecordsReadBeforeAFault)
{
    TSceneTemplateFile file;
    for (int i = 0; i < TSceneTemplateFile::kSystemRecords; ++i) {
        TComponent c;
        c.className = "TBLabel";
        c.name = QByteArray("E") + QByteArray::number(i);
        c.properties = {{"Left", TValue::Integer(i)}};
        file.systemRecords.push_back(c);
    }
    file.panel.className = "TPanel";
    file.panel.name = "ScenePanel";
    file.hasPanel = true;
    file.stacking = {QStringLiteral("E0"), QStringLiteral("标题")};
    const QByteArray bytes = file.Serialize();
    // The stacking names follow the records, each ended by CRLF, with non-ASCII names encoded as
    // GBK.
    EXPECT_TRUE(bytes.endsWith(QByteArray(QByteArray("E0\r\n") + TextCodec::toGbk(u"标题") + "\r\n")));

    TSceneTemplateFile read;
    QString error;
    ASSERT_TRUE(read.Parse(bytes, &error)) << error.toStdString();
    EXPECT_EQ(read.stacking, file.stacking);
    EXPECT_EQ(read.Serialize(), bytes);

    // Cut inside the fourth record: three records survive, no panel.
    const qsizetype fourth = bytes.indexOf("TPF0", bytes.indexOf("E2")) + 6;
    EXPECT_FALSE(read.Parse(QByteArrayView(bytes).first(fourth), &error));
    // read was fully populated by the previous Parse. Seeing exactly 3 records and no panel shows
    // that a failing Parse replaces earlier contents and keeps only the records completed before
    // the fault.
    EXPECT_EQ(read.systemRecords.size(), 3u);
    EXPECT_FALSE(read.hasPanel);
    EXPECT_TRUE(error.contains(QStringLiteral("第4个系统元素记录"))) << error.toStdString();
}
