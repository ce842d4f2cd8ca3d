// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/TextCodec.h"

#include <gtest/gtest.h>

// Encoding to GBK and decoding again must give back the exact string, including the space and the
// ASCII ".txt" suffix.
TEST(TextCodec, GbkRoundTripsChineseText)
{
    const QString text = QStringLiteral("默认名单 中奖名单.txt");
    const QByteArray gbk = TextCodec::toGbk(text);
    // 中 is D6 D0 in GBK.
    EXPECT_TRUE(gbk.contains("\xD6\xD0"));
    EXPECT_EQ(TextCodec::fromGbk(gbk), text);
}

TEST(TextCodec, ImportDetectsBomUtf8AndFallsBackToGbk)
{
    const QString text = QStringLiteral("张三");
    struct Case
    {
        QByteArray bytes;
        const char* what;
    };
    // UTF-16LE is built by hand: the FF FE mark, then each code unit with its low byte first. Both
    // characters fit in one unit, so no surrogate pairs arise.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), "utf-8 with bom"},
        {text.toUtf8(), "utf-8 without bom"},
        {utf16le, "utf-16le with bom"},
        {TextCodec::toGbk(text), "gbk"},
    };
    // Each encoding must decode to the same text, and the streamed label names the case that
    // failed.
    for (const Case& c : cases) {
        EXPECT_EQ(TextCodec::decodeImportedText(c.bytes), text) << c.what;
    }
}
