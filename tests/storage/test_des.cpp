// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BuiltinKeys.h"
#include "storage/DES.h"
#include "storage/TIniFileEx.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

} // namespace

// Published known answers: FIPS 81 (ECB example), the classic worked example
// with key 133457799BBCDFF1, a weak-looking key that maps to zero, and the
// first entry of NIST SP 800-17's variable-plaintext table.
TEST(DES, KnownAnswerVectors)
{
    struct Case
    {
        const char* key;
        QByteArray plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0123456789ABCDEF", QByteArray("Now is t"), "3FA40E8A984D4815"},
        {"0123456789ABCDEF", QByteArray("Now is the time for all "),
         "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
        {"133457799BBCDFF1", hex("0123456789ABCDEF"), "85E813540F0AB405"},
        {"0E329232EA6D0D73", hex("8787878787878787"), "0000000000000000"},
        {"0101010101010101", hex("8000000000000000"), "95F8A5E5DD31D900"},
        // Parity bits are ignored: 0123456789ABCDEF without them.
        {"0022446688AACCEE", QByteArray("Now is t"), "3FA40E8A984D4815"},
    };
    for (const Case& c : cases) {
        const QByteArray key = hex(c.key);
        EXPECT_EQ(DES::EncipherHex(c.plain, key), QByteArray(c.cipher)) << c.key;
        // Deciphering drops the zero bytes at the end.
        QByteArray plain = c.plain;
        while (plain.endsWith('\0')) {
            plain.chop(1);
        }
        EXPECT_EQ(DES::DecipherText(hex(c.cipher), key), plain) << c.key;
    }
}

TEST(DES, PaddingAndTrailingZerosFollowTheBlockRules)
{
    const QByteArray key("K4P2W8Q1");
    EXPECT_TRUE(DES::EncipherText({}, key).isEmpty());
    // Independent answer (OpenSSL, "abc" padded with five zero bytes).
    EXPECT_EQ(DES::EncipherHex("abc", key), QByteArray("3BD434122D87CDF0"));
    EXPECT_EQ(DES::EncipherHex("12345678", key).size(), 16);
    EXPECT_EQ(DES::EncipherHex("123456789", key).size(), 32);

    const QByteArray cipher = DES::EncipherText("abc", key);
    EXPECT_EQ(DES::DecipherText(cipher, key), QByteArray("abc"));
    // A trailing partial block is ignored.
    EXPECT_EQ(DES::DecipherText(QByteArray(cipher + "xyz"), key), QByteArray("abc"));
    EXPECT_TRUE(DES::DecipherText(cipher.first(7), key).isEmpty());
    // Zero bytes inside the text survive; those at the end do not.
    const QByteArray inner("a\0b", 3);
    EXPECT_EQ(DES::DecipherText(DES::EncipherText(inner, key), key), inner);
    EXPECT_EQ(DES::DecipherText(DES::EncipherText(QByteArray("ab\0\0", 4), key), key), QByteArray("ab"));

    // Every byte value and a few lengths across block edges round-trip.
    QByteArray all;
    for (int i = 1; i < 256; ++i) {
        all.append(char(i));
    }
    for (const qsizetype n : {1, 7, 8, 9, 16, 17, 255}) {
        EXPECT_EQ(DES::DecipherText(DES::EncipherText(all.first(n), key), key), all.first(n)) << n;
    }
}

TEST(DES, KeysUseTheirFirstEightBytesPaddedWithZeros)
{
    const QByteArray plain("config line");
    // Shorter keys are padded with zero bytes.
    EXPECT_EQ(DES::EncipherText(plain, "abc"), DES::EncipherText(plain, QByteArray("abc\0\0\0\0\0", 8)));
    EXPECT_NE(DES::EncipherText(plain, "abc"), DES::EncipherText(plain, "abd"));
    EXPECT_EQ(DES::EncipherText(plain, ""), DES::EncipherText(plain, QByteArray(8, '\0')));
    // Only the first eight take part.
    EXPECT_EQ(DES::EncipherText(plain, TIniFileEx::FileKey), DES::EncipherText(plain, "K4P2W8Q1"));
    EXPECT_EQ(DES::EncipherText(plain, "K4P2W8Q1-anything"), DES::EncipherText(plain, "K4P2W8Q1"));
    EXPECT_NE(DES::EncipherText(plain, TIniFileEx::FileKey), DES::EncipherText(plain, "K4P2W8Q2"));
}

TEST(DES, HexReading)
{
    struct Case
    {
        const char* digits;
        bool ok;
        quint64 value;
    };
    const Case cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"7f", true, 0x7F},
        {"7F", true, 0x7F},
        {"aBcD", true, 0xABCD},
        {"g0", false, 0},
        {"1 ", false, 0},
        {"-1", false, 0},
        {"FFFFFFFFFFFFFFFF", true, ~quint64(0)},
        {"10000000000000000", false, 0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(DES::HexValue(c.digits, &ok), c.value) << c.digits;
        EXPECT_EQ(ok, c.ok) << c.digits;
    }

    const QByteArray key("key");
    const QByteArray upper = DES::EncipherHex("hello", key);
    QByteArray plain;
    ASSERT_TRUE(DES::DecipherHex(upper.toLower(), key, &plain));
    EXPECT_EQ(plain, QByteArray("hello"));
    // An odd last digit is ignored, even when it is not a digit at all.
    ASSERT_TRUE(DES::DecipherHex(QByteArray(upper + "Z"), key, &plain));
    EXPECT_EQ(plain, QByteArray("hello"));

    const QByteArray bads[] = {upper.first(14) + "G0", QByteArray(" ") + upper.first(15), upper.first(15) + "\xC4"};
    for (const QByteArray& bad : bads) {
        QString error;
        plain = "untouched";
        EXPECT_FALSE(DES::DecipherHex(bad, key, &plain, &error)) << bad.constData();
        EXPECT_EQ(error, u"Error: not a Hex String");
        EXPECT_EQ(plain, QByteArray("untouched"));
    }
}

TEST(DES, DecipherConstReadsTextConstants)
{
    // "年会抽奖" in GBK, enciphered by OpenSSL under "HJW73PLP".
    EXPECT_EQ(DES::DecipherConst("CD3FB7C1C4A079F1", BuiltinKeys::TextConstKey), QStringLiteral("年会抽奖"));
    EXPECT_TRUE(DES::DecipherConst("not hex!", BuiltinKeys::TextConstKey).isEmpty());
}
