// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/DES.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE can only be used in a function returning void, and on failure it returns from this
// helper alone, so the calling test goes on with the file unwritten.
void writeAll(const QString& fileName, const QByteArray& data)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// A file image whose lines are the given plain lines, enciphered as the
// settings files are.
QByteArray encipheredFile(const QStringList& plainLines, const QByteArray& separator = "\r\n")
{
    QByteArray data;
    for (const QString& line : plainLines) {
        // Every plain line, the last one too, is converted to GBK and enciphered as its own hex
        // line followed by the separator, so the image ends with a separator just as files written
        // by UpdateFile do.
        data += DES::EncipherHex(TextCodec::toGbk(line), TIniFileEx::FileKey) + separator;
    }
    return data;
}

// m_dir is a new temporary folder for each test, removed with the test object, so files written by
// one test never reach another.
class IniFileTest : public ::testing::Test
{
protected:
    // Only builds the name inside the temporary folder; the file itself is not created.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(IniFileTest, ReadsAFileEncipheredByOpenSsl)
{
    // Adjacent string literals join at compile time, so CORVALA_STORAGE_TESTDATA must expand to a
    // string literal naming the test data folder.
    const QString fixture = QStringLiteral(CORVALA_STORAGE_TESTDATA "/openssl_settings.ini");
    TIniFileEx ini(fixture);
    // Asserting here stops the test before the reads below, which would otherwise fail only by
    // returning their defaults.
    ASSERT_FALSE(ini.hasError()) << ini.errorString().toStdString();
    // Sections come back in file order, not sorted, which is why the first section precedes "奖项1".
    EXPECT_EQ(ini.ReadSections(), QStringList({QStringLiteral("系统设置"), QStringLiteral("奖项1")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("系统设置"), QStringLiteral("MainTitle"), {}),
              QStringLiteral("2024年度盛典"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("系统设置"), QStringLiteral("RefreshSpeed"), 0), 12);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("系统设置"), QStringLiteral("Volume"), 0), 31);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("系统设置"), QStringLiteral("Ratio"), 0), 1.5);
    EXPECT_EQ(ini.ReadString(QStringLiteral("奖项1"), QStringLiteral("PrizeName"), {}), QStringLiteral("一等奖"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("奖项1"), QStringLiteral("Total"), 0), 3);

    // Written back, it is the same file byte for byte: our enciphering agrees
    // with OpenSSL's too.
    TIniFileEx copy(path(QStringLiteral("copy.ini")));
    // Copying section by section and key by key in read order rebuilds the lines in the fixture's
    // order, and the byte comparison below depends on that order.
    for (const QString& section : ini.ReadSections()) {
        for (const QString& key : ini.ReadSection(section)) {
            copy.WriteString(section, key, ini.ReadString(section, key, {}));
        }
    }
    // copy.ini does not exist on disk until this call; writes before it change only memory.
    ASSERT_TRUE(copy.UpdateFile());
    EXPECT_EQ(readAll(copy.fileName()), readAll(fixture));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndOnlyUpdateFileWrites)
{
    const QString name = path(QStringLiteral("config.ini"));
    {
        // A missing file is not an error: the object starts empty and hasError stays false.
        TIniFileEx ini(name);
        EXPECT_FALSE(ini.hasError());
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    }
    // The block above ends the first object, so this shows its destructor left the unsaved write
    // unwritten.
    EXPECT_FALSE(QFile::exists(name)) << "destruction must not write";

    TIniFileEx ini(name);
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(ini.UpdateFile());
    TIniFileEx again(name);
    EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("k"), {}), u"v");

    QString error;
    // The parent folders do not exist, so UpdateFile fails and explains why through the optional
    // error out parameter.
    TIniFileEx nowhere(path(QStringLiteral("no/such/folder/x.ini")));
    nowhere.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(nowhere.UpdateFile(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(IniFileTest, FileLayoutIsOneUpperCaseHexLinePerPlainLine)
{
    const QString name = path(QStringLiteral("layout.ini"));
    TIniFileEx ini(name);
    // "abc=1234" is 8 bytes, exactly one 8-byte block, giving 16 hex digits; "abcd=1234" is 9
    // bytes and needs a second block, giving 32.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("abc"), QStringLiteral("1234")); // 8 bytes
    ini.WriteString(QStringLiteral("S"), QStringLiteral("abcd"), QStringLiteral("1234")); // 9 bytes
    // The breaks inside this value are enciphered within one line, so the file has 4 lines: "[S]"
    // and three entries.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("List"), QStringLiteral("a\r\nb\r\n"));
    ASSERT_TRUE(ini.UpdateFile());

    const QByteArray data = readAll(name);
    ASSERT_TRUE(data.endsWith("\r\n"));
    // Splitting on LF leaves an empty last element after the final CRLF, which removeLast drops;
    // each other element keeps its CR.
    QList<QByteArray> lines = data.split('\n');
    lines.removeLast();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(1).size(), 16 + 1); // with its CR
    EXPECT_EQ(lines.at(2).size(), 32 + 1);
    for (const QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r'));
        // Each line is a whole number of 8-byte blocks, each written as 16 hex digits.
        EXPECT_EQ((line.size() - 1) % 16, 0);
        EXPECT_EQ(line.chopped(1), line.chopped(1).toUpper());
    }
    QByteArray plain;
    // DecipherHex takes the hex without its CR and drops the block padding, so the 3-byte header
    // comes back as exactly "[S]".
    ASSERT_TRUE(DES::DecipherHex(lines.at(0).chopped(1), TIniFileEx::FileKey, &plain));
    EXPECT_EQ(plain, QByteArray("[S]"));
}

TEST_F(IniFileTest, MultiLineValueSurvivesASaveWithoutItsFinalBreak)
{
    const QString name = path(QStringLiteral("prizes.cfg"));
    TIniFileEx ini(name);
    ini.WriteString(QStringLiteral("Prize0"), QStringLiteral("DefaultList"), QStringLiteral("a\r\nb\r\n"));
    // In memory the value is kept exactly as written, trailing CRLF included.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Prize0"), QStringLiteral("DefaultList"), {}), u"a\r\nb\r\n");
    ASSERT_TRUE(ini.UpdateFile());

    TIniFileEx reread(name);
    // Loading trims each value, and a trailing CR LF counts as white space, so "a\r\nb\r\n" reads
    // back as "a\r\nb"; the inner break stays because trimming touches only the ends.
    EXPECT_EQ(reread.ReadString(QStringLiteral("Prize0"), QStringLiteral("DefaultList"), {}), u"a\r\nb");
    EXPECT_EQ(reread.ReadSectionValues(QStringLiteral("Prize0")), QStringList({QStringLiteral("DefaultList=a\r\nb")}));
}

TEST_F(IniFileTest, LoadingTrimsSkipsAndSplitsLikeTheOriginalReader)
{
    const QStringList plain = {
        QStringLiteral("orphan=dropped before any section"),
        QStringLiteral("  [ Sec ]  "),
        QStringLiteral("; a comment"),
        QStringLiteral(""),
        QStringLiteral("  key  =  v a l  "),
        QStringLiteral("Key=second one is hidden"),
        QStringLiteral("eq==x"),
        QStringLiteral("[Other]"),
        QStringLiteral("tab\t=\tvalue\t"),
    };
    // CR, LF and CRLF are all line breaks.
    for (const QByteArray& separator : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        // An empty file name gives an object that loadData fills straight from bytes, with no file
        // read.
        TIniFileEx ini(QString{});
        ASSERT_TRUE(ini.loadData(encipheredFile(plain, separator)));
        // The "orphan" line before any header is dropped, comment and blank lines are skipped, and
        // the header is trimmed both outside and inside its brackets.
        EXPECT_EQ(ini.ReadSections(), QStringList({QStringLiteral("Sec"), QStringLiteral("Other")}));
        // Section lookup ignores case, and both "key" and "Key" stay as separate lines, in file
        // order.
        EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("sec")),
                  QStringList({QStringLiteral("key=v a l"), QStringLiteral("Key=second one is hidden"),
                               QStringLiteral("eq==x")}));
        // With keys that differ only in case, the lookup finds the first one, so the second value
        // is readable only through ReadSectionValues.
        EXPECT_EQ(ini.ReadString(QStringLiteral("SEC"), QStringLiteral("KEY"), {}), u"v a l");
        // The line is split at its first '=', so "eq==x" gives key "eq" and value "=x".
        EXPECT_EQ(ini.ReadString(QStringLiteral("Sec"), QStringLiteral("eq"), {}), u"=x");
        EXPECT_EQ(ini.ReadSection(QStringLiteral("Sec")),
                  QStringList({QStringLiteral("key"), QStringLiteral("Key"), QStringLiteral("eq")}));
        // Tabs are trimmed from keys and values just like spaces.
        EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("tab"), {}), u"value");
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("Sec"), QStringLiteral("orphan")));
    }
}

// These files only ever hold "[section]" and "key=value" lines; anything else
// deciphered from them is a changed block, and skipping it would drop or
// shift a section.
TEST_F(IniFileTest, ALineThatDeciphersToNoIniLineMarksTheFileDamaged)
{
    const QByteArray good = encipheredFile({QStringLiteral("[一等奖]"), QStringLiteral("Total=5"),
                                            QStringLiteral("[二等奖]"), QStringLiteral("Total=10")});
    TIniFileEx ini(QString{});
    ASSERT_TRUE(ini.loadData(good));
    // Three bad images: a line that is neither a header nor a key=value line, a value holding the
    // control character 0x01, and a last line of 20 hex digits, which is 10 bytes and not a whole
    // number of 8-byte blocks.
    for (const QByteArray& bad :
         QList<QByteArray>{encipheredFile({QStringLiteral("[S]"), QStringLiteral("bare text")}),
                           encipheredFile({QStringLiteral("[S]"), QStringLiteral("k=v\x01")}),
                           QByteArray(encipheredFile({QStringLiteral("[S]")}) + "0123456789ABCDEF0123\r\n")}) {
        EXPECT_FALSE(ini.loadData(bad)) << bad.toStdString();
        // The object loaded the good image earlier, yet a failed loadData still leaves it flagged
        // with an error.
        EXPECT_TRUE(ini.hasError());
    }
    // One changed digit in every position of the third line's first block
    // (the header "[二等奖]"): never a quiet load without that section.
    const QList<QByteArray> lines = good.split('\n');
    int damaged = 0;
    // The first 16 hex digits of a line are its first 8-byte block.
    for (int pos = 0; pos < 16; ++pos) {
        QList<QByteArray> changed = lines;
        QByteArray& line = changed[2];
        // Putting '1' in place of a '0' and '0' in place of anything else changes the digit in
        // every case.
        line[pos] = line.at(pos) == '0' ? '1' : '0';
        if (!ini.loadData(changed.join('\n'))) {
            ++damaged;
            continue;
        }
        EXPECT_EQ(ini.ReadSections().size(), 2) << "a section vanished at digit " << pos;
    }
    // Every one of the 16 changes must make loadData fail, not merely keep both sections.
    EXPECT_EQ(damaged, 16);
}

TEST_F(IniFileTest, SpacesAroundValuesAreNotKeptAcrossASave)
{
    const QString name = path(QStringLiteral("spaces.ini"));
    TIniFileEx ini(name);
    // Key and value are kept verbatim in memory; only saving and reloading trims them.
    ini.WriteString(QStringLiteral("S"), QStringLiteral(" key "), QStringLiteral("  value  "));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral(" key "), {}), u"  value  ");
    ASSERT_TRUE(ini.UpdateFile());
    TIniFileEx reread(name);
    EXPECT_EQ(reread.ReadString(QStringLiteral("S"), QStringLiteral("key"), {}), u"value");
    // After the reload the key is "key", so the spaced spelling no longer matches.
    EXPECT_FALSE(reread.ValueExists(QStringLiteral("S"), QStringLiteral(" key ")));
}

TEST_F(IniFileTest, LowerCaseHexReadsTheSame)
{
    const QByteArray upper = encipheredFile({QStringLiteral("[奖项]"), QStringLiteral("名称=特等奖")});
    TIniFileEx ini(QString{});
    // The reader takes hex digits in either case.
    ASSERT_TRUE(ini.loadData(upper.toLower()));
    EXPECT_EQ(ini.ReadString(QStringLiteral("奖项"), QStringLiteral("名称"), {}), QStringLiteral("特等奖"));
}

TEST_F(IniFileTest, WritesKeepOrderAndLookupsIgnoreCase)
{
    TIniFileEx ini(QString{});
    // Writes into an existing section ignore case, so "b" adds to "B", and a new key goes to the
    // end of its section.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("one"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("two"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("b"), QStringLiteral("three"), QStringLiteral("3"));
    // "ONE" matches "one" and replaces that line where it stands, taking the new spelling, as the
    // expected lines show.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("ONE"), QStringLiteral("11"));
    EXPECT_EQ(ini.PlainLines(),
              QStringList({QStringLiteral("[B]"), QStringLiteral("ONE=11"), QStringLiteral("three=3"),
                           QStringLiteral("[A]"), QStringLiteral("two=2")}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("a")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("b"), QStringLiteral("Three")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("missing"), QStringLiteral("one"), QStringLiteral("d")), u"d");
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("missing"), QStringLiteral("d")), u"d");

    // DeleteKey matches section and key without regard to case.
    ini.DeleteKey(QStringLiteral("b"), QStringLiteral("one"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("B")), QStringList({QStringLiteral("three")}));
    // Deleting moved the lines; the hashed lookups must follow.
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("three"), {}), u"3");
    // EraseSection removes the header together with all its keys.
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_EQ(ini.ReadSections(), QStringList({QStringLiteral("A")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("two"), {}), u"2");
    ini.ClearSections();
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
}

TEST_F(IniFileTest, TypedReads)
{
    struct Case
    {
        const char* text;
        // Each expectation assumes the default passed in the loop below: -99 for integers, false
        // for booleans.
        int integer; // with default -99
        bool boolean; // with default false
    };
    // Hex prefixes are accepted in either case; trailing text, an empty string, a bare "0x", a
    // decimal point and values beyond 32 bits give the default; "0xFFFFFFFF" is taken as a 32-bit
    // pattern and reads as -1.
    const Case cases[] = {
        {"0x1F", 31, true},
        {"0X1f", 31, true},
        {"12abc", -99, false},
        {"2", 2, true},
        {"0", 0, false},
        {"-7", -7, true},
        {"", -99, false},
        {"0x", -99, false},
        {"2147483647", 2147483647, true},
        {"2147483648", -99, false},
        {"-2147483648", -2147483647 - 1, true},
        {"0xFFFFFFFF", -1, true},
        {"0x100000000", -99, false},
        {"1.5", -99, false},
    };
    TIniFileEx ini(QString{});
    for (const Case& c : cases) {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QString::fromLatin1(c.text));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), -99), c.integer) << c.text;
        // ReadBool is true for any nonzero value that parses as an integer, false for 0, and the
        // default for anything that does not parse, as "12abc" shows.
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QStringLiteral("k"), false), c.boolean) << c.text;
    }
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("missing"), true));
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("b"), true);
    // WriteBool stores true as "1".
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("b"), {}), u"1");
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("i"), -42);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("i"), {}), u"-42");
}

TEST_F(IniFileTest, FloatsAndTimesUseFixedFormsWhateverTheLocale)
{
    // A locale with a decimal comma must not leak into the files.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TIniFileEx ini(QString{});
    struct Written
    {
        double value;
        const char* text;
    };
    // Up to 15 significant digits are written, so 1/3 gives 15 threes; large and small magnitudes
    // use a capital E with no plus sign and no leading zeros in the exponent, while 0.0001 stays
    // in fixed form.
    const Written written[] = {{1.5, "1.5"},   {0.1, "0.1"},       {-2, "-2"},        {1.0 / 3, "0.333333333333333"},
                               {1e20, "1E20"}, {1.5e-5, "1.5E-5"}, {0.0001, "0.0001"}};
    for (const Written& w : written) {
        ini.WriteFloat(QStringLiteral("S"), QStringLiteral("f"), w.value);
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("f"), {}), QString::fromLatin1(w.text));
        // std::stod parses the expected text without regard to QLocale's default, giving an
        // independent value to compare with.
        EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("f"), 7), std::stod(w.text));
    }
    // A decimal comma, trailing text, an empty string, infinity, NaN and an overflowing exponent
    // all give the default 7.
    for (const char* bad : {"", "1,5", "abc", "1.5x", "inf", "nan", "1e999"}) {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("f"), QString::fromLatin1(bad));
        EXPECT_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("f"), 7), 7) << bad;
    }

    ini.WriteTime(QStringLiteral("S"), QStringLiteral("t"), QTime(8, 5, 3));
    // Times are written as zero-padded hours, minutes and seconds.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("t"), {}), u"08:05:03");
    EXPECT_EQ(ini.ReadTime(QStringLiteral("S"), QStringLiteral("t"), {}), QTime(8, 5, 3));
    const QTime fallback(1, 2, 3);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("t"), QStringLiteral("8:05"));
    // Reading also accepts an hour without its leading zero and no seconds.
    EXPECT_EQ(ini.ReadTime(QStringLiteral("S"), QStringLiteral("t"), fallback), QTime(8, 5));
    // An hour past 23, a minute past 59, a word and a lone hour all give the fallback.
    for (const char* bad : {"", "25:00:00", "12:60", "noon", "12"}) {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("t"), QString::fromLatin1(bad));
        EXPECT_EQ(ini.ReadTime(QStringLiteral("S"), QStringLiteral("t"), fallback), fallback) << bad;
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(IniFileTest, DamagedFileFailsWholeAndIsKeptBeforeBeingReplaced)
{
    const QString name = path(QStringLiteral("config.ini"));
    // "ZZ" is not hex, so the last line fails and the whole load fails with it.
    const QByteArray damaged = encipheredFile({QStringLiteral("[S]"), QStringLiteral("k=v")}) + "ZZ\r\n";
    writeAll(name, damaged);

    TIniFileEx ini(name);
    EXPECT_TRUE(ini.hasError());
    EXPECT_EQ(ini.errorString(), u"Error: not a Hex String");
    // The two sound lines before the bad one are not loaded either.
    EXPECT_TRUE(ini.ReadSections().isEmpty()) << "no partial content";
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("default")), u"default");

    // An unrelated earlier copy stays; this one goes beside it.
    writeAll(name + QStringLiteral(".bad"), "older damage");
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readAll(name + QStringLiteral(".bad")), QByteArray("older damage"));
    EXPECT_EQ(readAll(name + QStringLiteral(".bad1")), damaged);
    EXPECT_EQ(TIniFileEx(name).ReadString(QStringLiteral("S"), QStringLiteral("k"), {}), u"new");

    // Later saves of the same object do not copy the now sound file.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(QFile::exists(name + QStringLiteral(".bad2")));

    // The same damage again reuses the copy that already holds it.
    writeAll(name, damaged);
    TIniFileEx second(name);
    ASSERT_TRUE(second.hasError());
    ASSERT_TRUE(second.UpdateFile());
    EXPECT_FALSE(QFile::exists(name + QStringLiteral(".bad2")));
    // Three files: config.ini, ".bad" and ".bad1".
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3);
}
