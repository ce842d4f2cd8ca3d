// SPDX-License-Identifier: GPL-3.0-or-later
#include "DES.h"

#include "storage/TextCodec.h"

#include <array>
#include <cstdint>

namespace DES {

namespace {

// The tables of FIPS 46-3. Bit 1 is the most significant bit of the first byte.
constexpr std::uint8_t kInitialPermutation[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, //
                                                  62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8, //
                                                  57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3, //
                                                  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t kFinalPermutation[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, //
                                                38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29, //
                                                36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27, //
                                                34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::uint8_t kExpansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, //
                                         12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21, //
                                         22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::uint8_t kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10, //
                                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kPermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, //
                                               10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36, //
                                               63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22, //
                                               14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4, //
                                               26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40, //
                                               51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7, //
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8, //
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0, //
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, //
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5, //
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15, //
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8, //
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1, //
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7, //
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15, //
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9, //
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4, //
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9, //
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6, //
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14, //
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, //
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8, //
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6, //
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1, //
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6, //
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2, //
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7, //
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2, //
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8, //
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Moves the bits of an inBits-wide value as the table says: output bit i
// (counted from the most significant) is input bit table[i].
template <int InBits, int OutBits>
constexpr std::uint64_t permute(std::uint64_t in, const std::uint8_t (&table)[OutBits])
{
    // Builds the result from the left: each step shifts in one input bit, so the value ends up in
    // the low OutBits bits. Table entries count from 1, so InBits - table[i] runs from 0 to InBits
    // - 1; with InBits 64, entry 1 reads bit 63, the most significant.
    std::uint64_t out = 0;
    for (int i = 0; i < OutBits; ++i) {
        out = (out << 1) | ((in >> (InBits - table[i])) & 1u);
    }
    return out;
}

// A permutation as one lookup per input byte: entry [j][v] holds the output
// bits that byte j (from the most significant) with value v contributes.
template <int InBits, int OutBits> struct TBytePermutation
{
    // One 256-entry table per input byte: 8 tables for a 64-bit input and 4 for the 32-bit input
    // of kE.
    std::array<std::array<std::uint64_t, 256>, InBits / 8> parts{};

    // Each entry is the permutation of a value with only byte j set. Every output bit copies
    // exactly one input bit, so ORing the entries for all bytes of a word gives the same result as
    // permute on the whole word.
    constexpr explicit TBytePermutation(const std::uint8_t (&table)[OutBits])
    {
        for (int j = 0; j < InBits / 8; ++j) {
            for (int v = 0; v < 256; ++v) {
                // Places v at byte j from the top: with InBits 32, j = 0 shifts by 24 and j = 3 by
                // 0.
                const std::uint64_t in = std::uint64_t(v) << (InBits - 8 - 8 * j);
                parts[j][v] = permute<InBits, OutBits>(in, table);
            }
        }
    }

    constexpr std::uint64_t operator()(std::uint64_t in) const
    {
        std::uint64_t out = 0;
        for (int j = 0; j < InBits / 8; ++j) {
            // Only the low InBits bits of in are read; anything above them is masked away.
            out |= parts[j][(in >> (InBits - 8 - 8 * j)) & 0xFF];
        }
        return out;
    }
};

// Built at compile time, so each block costs byte lookups instead of bit-by-bit loops; the key
// schedule still uses permute directly, once per call.
constexpr TBytePermutation<64, 64> kIp(kInitialPermutation);
constexpr TBytePermutation<64, 64> kFp(kFinalPermutation);
constexpr TBytePermutation<32, 48> kE(kExpansion);

// S-box i followed by P: the 6 input bits pick a row (outer bits) and a column
// (inner bits); the 4 output bits sit at their place in the 32-bit word before P.
struct TSpBoxes
{
    // box[i][v] is S-box i's output for the 6-bit input v, already moved through P; feistel ORs
    // the eight words together.
    std::array<std::array<std::uint32_t, 64>, 8> box{};

    constexpr TSpBoxes()
    {
        for (int i = 0; i < 8; ++i) {
            for (int v = 0; v < 64; ++v) {
                // The row comes from the outer bits 5 and 0, and (v >> 4) & 2 moves bit 5 into
                // place. Example: v = 33 (100001) gives row 2 | 1 = 3 and column 0.
                const int row = ((v >> 4) & 2) | (v & 1);
                const int column = (v >> 1) & 0xF;
                // S-box 0's four bits land at bits 31-28 and S-box 7's at bits 3-0, which matches
                // P counting its input from the most significant bit.
                const std::uint64_t s = std::uint64_t(kSBoxes[i][row * 16 + column]) << (28 - 4 * i);
                // P only moves bits, so applying it to each box's share on its own and ORing the
                // results equals applying P to the whole 32-bit word.
                box[i][v] = std::uint32_t(permute<32, 32>(s, kPermutationP));
            }
        }
    }
};

constexpr TSpBoxes kSp;

using TRoundKeys = std::array<std::uint64_t, 16>;

// Only the first eight key bytes count; a shorter key is padded with zero bytes, and longer keys
// are cut off.
TRoundKeys makeRoundKeys(QByteArrayView key)
{
    std::uint64_t k = 0;
    for (int i = 0; i < 8; ++i) {
        // The cast keeps the byte value: a char holding 0xFF gives 255 and is not sign-extended
        // into higher bits.
        const std::uint8_t byte = i < key.size() ? std::uint8_t(key[i]) : 0;
        k = (k << 8) | byte;
    }
    // cd holds 56 bits: C is the top 28 and D the low 28.
    const std::uint64_t cd = permute<64, 56>(k, kPermutedChoice1);
    std::uint32_t c = std::uint32_t(cd >> 28) & 0x0FFFFFFF;
    std::uint32_t d = std::uint32_t(cd) & 0x0FFFFFFF;
    TRoundKeys keys{};
    for (int round = 0; round < 16; ++round) {
        const int s = kShifts[round];
        // A 28-bit left rotation; the mask removes the bits that c << s pushed above bit 27.
        // Example with s = 1: c = 0x8000000 becomes (0x10000000 | 1) & 0x0FFFFFFF = 1.
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
        // The rotation comes before the key is taken, so round 0 already uses the rotated halves.
        keys[round] = permute<56, 48>((std::uint64_t(c) << 28) | d, kPermutedChoice2);
    }
    return keys;
}

// Expands r to 48 bits, XORs in the round key, then sends the eight 6-bit groups through kSp; E,
// the S-boxes and P all come from lookups.
std::uint32_t feistel(std::uint32_t r, std::uint64_t roundKey)
{
    const std::uint64_t x = kE(r) ^ roundKey;
    std::uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        // Group 0 is bits 47-42 and group 7 is bits 5-0, so S-box i reads the i-th group from the
        // top.
        out |= kSp.box[i][(x >> (42 - 6 * i)) & 0x3F];
    }
    return out;
}

std::uint64_t cryptBlock(std::uint64_t block, const TRoundKeys& keys, bool decipher)
{
    const std::uint64_t ip = kIp(block);
    std::uint32_t l = std::uint32_t(ip >> 32);
    std::uint32_t r = std::uint32_t(ip);
    for (int round = 0; round < 16; ++round) {
        // next is computed from the old l before l is overwritten; deciphering runs the same
        // rounds with the round keys in reverse order.
        const std::uint32_t next = l ^ feistel(r, keys[decipher ? 15 - round : round]);
        l = r;
        r = next;
    }
    // The halves are swapped once more before the final permutation.
    return kFp((std::uint64_t(r) << 32) | l);
}

// Big-endian: p[0] becomes the most significant byte, which matches the tables' bit numbering. The
// caller must provide 8 readable bytes.
std::uint64_t loadBlock(const char* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 8) | std::uint8_t(p[i]);
    }
    return v;
}

// The inverse of loadBlock: p[7] receives the lowest byte.
void storeBlock(std::uint64_t v, char* p)
{
    for (int i = 7; i >= 0; --i) {
        p[i] = char(v & 0xFF);
        v >>= 8;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // Any other character, including a sign or a space, gives -1, and HexValue rejects it.
    return -1;
}

} // namespace

QByteArray EncipherText(QByteArrayView plain, QByteArrayView key)
{
    QByteArray out(plain.toByteArray());
    // Padding happens before the empty check, so only an empty input stays empty. Sizes 3, 8 and 9
    // become 8, 8 and 16.
    if (const qsizetype rest = out.size() % 8) {
        out.append(8 - rest, '\0');
    }
    if (out.isEmpty()) {
        return out;
    }
    const TRoundKeys keys = makeRoundKeys(key);
    char* data = out.data();
    for (qsizetype pos = 0; pos < out.size(); pos += 8) {
        // Enciphers in place. Each block is enciphered on its own, so equal 8-byte plain blocks
        // give equal cipher blocks.
        storeBlock(cryptBlock(loadBlock(data + pos), keys, false), data + pos);
    }
    return out;
}

QByteArray DecipherText(QByteArrayView cipher, QByteArrayView key)
{
    // Rounds the size down to a multiple of 8: 13 bytes keep 8, and 7 bytes keep none, which gives
    // an empty result.
    const qsizetype whole = cipher.size() - cipher.size() % 8;
    QByteArray out(cipher.first(whole).toByteArray());
    if (out.isEmpty()) {
        return out;
    }
    const TRoundKeys keys = makeRoundKeys(key);
    char* data = out.data();
    for (qsizetype pos = 0; pos < out.size(); pos += 8) {
        storeBlock(cryptBlock(loadBlock(data + pos), keys, true), data + pos);
    }
    qsizetype end = out.size();
    // This removes the padding, and also any zero bytes that the plain text itself ended with.
    while (end > 0 && out.at(end - 1) == '\0') {
        --end;
    }
    out.truncate(end);
    return out;
}

QByteArray EncipherHex(QByteArrayView plain, QByteArrayView key)
{
    // Output length is twice the padded length: 3 plain bytes give 8 enciphered bytes and 16
    // digits.
    return EncipherText(plain, key).toHex().toUpper();
}

bool DecipherHex(QByteArrayView hex, QByteArrayView key, QByteArray* plain, QString* error)
{
    // An odd trailing digit is dropped by this division: 17 digits give 8 bytes.
    const qsizetype count = hex.size() / 2;
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        bool ok = false;
        // A two-digit slice is at most 0xFF, so the char cast keeps the exact byte value. Every
        // byte of the uninitialized buffer is written before it is used.
        const quint64 value = HexValue(hex.sliced(2 * i, 2), &ok);
        if (!ok) {
            if (error) {
                *error = QString::fromLatin1(kNotHexError);
            }
            // On failure *plain is left untouched.
            return false;
        }
        bytes[i] = char(value);
    }
    // A null plain only validates the digits.
    if (plain) {
        *plain = DecipherText(bytes, key);
    }
    return true;
}

quint64 HexValue(QByteArrayView digits, bool* ok)
{
    quint64 value = 0;
    // Decided before the loop: with more than 16 digits the shifts push out the high digits, so
    // the value is discarded and 0 is returned. An invalid character returns at once, and an empty
    // run gives 0 with ok true.
    const bool fits = digits.size() <= 16;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            if (ok) {
                *ok = false;
            }
            return 0;
        }
        value = (value << 4) | quint64(d);
    }
    if (ok) {
        *ok = fits;
    }
    return fits ? value : 0;
}

QString DecipherConst(QByteArrayView hex, QByteArrayView key)
{
    QByteArray plain;
    // The deciphered bytes are read as GBK; a failed hex check gives a null QString.
    if (!DecipherHex(hex, key, &plain)) {
        return {};
    }
    return TextCodec::fromGbk(plain);
}

} // namespace DES
