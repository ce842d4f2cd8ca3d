// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsFiles.h"
#include "core/settings/TPasswordHash.h"
#include "core/settings/TSettingKey.h"
#include "core/settings/TSystemSettings.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TestConfig.h"

#include <gtest/gtest.h>

namespace {

// These are the section names used in the two files; the percent signs are part of each name.
const QString kSystem = QStringLiteral("%System%");
const QString kGeneral = QStringLiteral("%General%");

// corvala.ini and config.ini live in a fresh temporary folder for each test; both start absent,
// which is how a fresh installation looks.
class SettingsFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString systemPath() const { return m_dir.filePath(QStringLiteral("corvala.ini")); }
    QString configPath() const { return m_dir.filePath(QStringLiteral("config.ini")); }

    // Opens both files afresh and loads them into the given object; a file that fails to parse
    // stops the test before loading.
    void load(TSystemSettings& s) const
    {
        const TIniFileEx system(systemPath());
        const TIniFileEx config(configPath());
        ASSERT_FALSE(system.hasError()) << system.errorString().toStdString();
        ASSERT_FALSE(config.hasError()) << config.errorString().toStdString();
        LoadSettings(s, system, config);
    }

    // SaveSettings writes both files, and each key goes to the file named by its TSettingKey.
    void save(TSystemSettings& s) const
    {
        TIniFileEx system(systemPath());
        TIniFileEx config(configPath());
        QString error;
        ASSERT_TRUE(SaveSettings(s, system, config, &error)) << error.toStdString();
    }

    // Writes raw key texts into config.ini's "%General%", as an older or a
    // hand-made file would hold them.
    void writeConfig(const QList<std::pair<QString, QString>>& values) const
    {
        TIniFileEx config(configPath());
        for (const auto& [key, value] : values) {
            config.WriteString(kGeneral, key, value);
        }
        // The result of this call is checked here, so a file that could not be written fails the
        // test at this point and not in a later load.
        ASSERT_TRUE(config.UpdateFile());
    }

    QTemporaryDir m_dir;
};

// Gives every field a value different from its default, so a key that is not
// written or read back shows up.
void changeEveryField(TSystemSettings& s)
{
    // n counts keys from 1, so each field moves by a different amount and no two fields of one
    // type get the same new value.
    int n = 0;
    for (const TSettingKey& k : TSettingKey::all()) {
        ++n;
        struct TVisitor
        {
            TSystemSettings& s;
            int n;
            QStringView key;
            // A bool can only be flipped; fields of the other types move by an amount that depends
            // on n.
            void operator()(bool TSystemSettings::*f) const { s.*f = !(s.*f); }
            void operator()(int TSystemSettings::*f) const { s.*f += 1000 + n; }
            // The cast wraps the sum at 256, as a byte field would.
            void operator()(quint8 TSystemSettings::*f) const { s.*f = quint8(s.*f + 100 + n); }
            void operator()(QString TSystemSettings::*f) const
            {
                // The text contains a CRLF and an '=', so line breaks and key separators inside
                // values must survive the file format.
                s.*f = QStringLiteral("值 %1\r\n第二行 =%2").arg(key).arg(n);
            }
            // Adding 60 * n + 7 seconds gives every time field a distinct minute and second.
            void operator()(QTime TSystemSettings::*f) const { s.*f = (s.*f).addSecs(60 * n + 7); }
            void operator()(float TSystemSettings::*f) const { s.*f = 0.3f + float(n) / 1000.0f; }
        };
        // k.field is a variant of pointers to members, and std::visit calls the overload that
        // matches the member's type.
        std::visit(TVisitor{s, n, k.key}, k.field);
    }
}

bool sameField(const TSettingKey& k, const TSystemSettings& a, const TSystemSettings& b)
{
    // The generic lambda is instantiated for each member type, so one comparison serves all of
    // them.
    return std::visit([&](auto f) { return a.*f == b.*f; }, k.field);
}

} // namespace

TEST_F(SettingsFilesTest, FreshInstallationGivesDefaultsAndDefaultLooks)
{
    TSystemSettings s;
    load(s);

    // Without either file, every key takes its built-in default.
    EXPECT_EQ(s.RefreshSpeed, 25);
    EXPECT_EQ(s.MaxDisplayCount, 10000);
    EXPECT_EQ(s.WinnerTitleColor1, 4227327);
    EXPECT_EQ(s.WinnerListY, 30);
    EXPECT_EQ(s.LockWaitTime, QTime(0, 10, 0));
    EXPECT_EQ(s.AutoStopTime, QTime(0, 0, 5));
    EXPECT_FLOAT_EQ(s.SoundVolume, 1.0f);
    EXPECT_TRUE(s.EachWinningOnce);
    EXPECT_TRUE(s.CaptionVisible);
    EXPECT_EQ(s.ReplaceChar, u"*");
    EXPECT_EQ(s.SubTitle, u"抽 奖 仪 式");
    EXPECT_EQ(s.SceneTemplate, u"模板样式01(经典)");
    EXPECT_EQ(s.BackgroundPicture, u"红色喜庆.jpg");
    EXPECT_TRUE(s.UserPassword.isEmpty());
    EXPECT_TRUE(s.AdminPassword.isEmpty());

    // The deciphered default title fits the 48-digit constant (24 bytes).
    EXPECT_EQ(s.MainTitle, u"新春联欢晚会幸运大抽奖");
    EXPECT_LE(TextCodec::toGbk(s.MainTitle).size(), 24);

    // Fonts: white, bold, default pitch, charset 1, 96 dpi; height -53 for 40
    // points and -47 for 35; the name length counts GBK bytes.
    EXPECT_EQ(s.TextListFont, u"00FFFFFFFFFFFFCB0028006000110004宋体");
    EXPECT_EQ(s.WinnerTitleFont, u"00FFFFFFFFFFFFD10023006000110004黑体");
    // The winner list shares the winner title's default font.
    EXPECT_EQ(s.WinnerListFont, s.WinnerTitleFont);

    // Effects: the 62-character layout with the effect's initial values
    // wherever the look does not set a field.
    const QString titleEffect = QStringLiteral("1") + u"00000000" + u"0032" + u"0003" + u"0002" // shadow
        + u"0" + u"004080FF" + u"0000FFFF" + u"0" + u"1" // gradient, vertical
        + u"1" + u"00000080" + u"01" + u"0" // dark red outline
        + u"0064" + u"0000" + u"0" + u"0";
    const QString listEffect = QStringLiteral("1") + u"00000000" + u"0028" + u"0002" + u"0002" // shadow
        + u"0" + u"004080FF" + u"0000FFFF" + u"0" + u"0" // gradient off
        + u"0" + u"00804000" + u"01" + u"0" // outline off
        + u"0064" + u"0000" + u"0" + u"0";
    // Checking the length first separates a wrong layout from a wrong value.
    EXPECT_EQ(titleEffect.size(), 62);
    EXPECT_EQ(s.WinnerTitleEffect, titleEffect);
    EXPECT_EQ(s.WinnerListEffect, listEffect);
    // The text list has no default effect and stays empty.
    EXPECT_TRUE(s.TextListEffect.isEmpty());
}

TEST_F(SettingsFilesTest, DefaultLooksLeaveChosenLooksAlone)
{
    // A chosen font, and even a one-character effect, are kept exactly as written; defaults fill
    // in only the keys that are absent.
    writeConfig({{QStringLiteral("TextListFont"), QStringLiteral("0000FF00FFFFFFE2001800600001000005Arial")},
                 {QStringLiteral("WinnerListEffect"), QStringLiteral("1")}});
    TSystemSettings s;
    load(s);
    EXPECT_EQ(s.TextListFont, u"0000FF00FFFFFFE2001800600001000005Arial");
    EXPECT_EQ(s.WinnerListEffect, u"1");
    // A key that is left out still gets its default look.
    EXPECT_TRUE(s.WinnerTitleFont.endsWith(u"黑体"));
}

TEST_F(SettingsFilesTest, EveryKeyRoundTripsThroughTheRightFile)
{
    TSystemSettings saved;
    changeEveryField(saved);
    saved.UserPassword = QStringLiteral("用户pw");
    saved.AdminPassword = QStringLiteral("admin pw");
    // The passwords are set as plain text; saving stores them in hashed form.
    save(saved);

    TSystemSettings loaded;
    load(loaded);
    for (const TSettingKey& k : TSettingKey::all()) {
        // Secret keys are skipped here because the loaded value is a hash, not the plain text that
        // was set; they are checked through Matches below.
        if (k.secret) {
            continue;
        }
        EXPECT_TRUE(sameField(k, saved, loaded)) << k.key.toString().toStdString();
    }
    EXPECT_TRUE(TPasswordHash::Matches(loaded.UserPassword, QStringLiteral("用户pw")));
    EXPECT_TRUE(TPasswordHash::Matches(loaded.AdminPassword, QStringLiteral("admin pw")));

    // Passwords and sound stay in corvala.ini; nothing of config.ini leaks
    // into it (only config.ini travels in a configuration export).
    const TIniFileEx system(systemPath());
    const TIniFileEx config(configPath());
    for (const TSettingKey& k : TSettingKey::all()) {
        // Each key must appear only in its own file, looked up by its section and key name.
        const TIniFileEx& home = k.file == TSettingKey::sfSystem ? system : config;
        const TIniFileEx& other = k.file == TSettingKey::sfSystem ? config : system;
        EXPECT_TRUE(home.ValueExists(k.section.toString(), k.key.toString())) << k.key.toString().toStdString();
        EXPECT_FALSE(other.ValueExists(k.section.toString(), k.key.toString())) << k.key.toString().toStdString();
    }
    // corvala.ini holds only the %System% section, while config.ini holds %General% as well as its
    // own %System% keys.
    EXPECT_EQ(system.ReadSections(), QStringList{kSystem});
    EXPECT_EQ(config.ReadSections(), (QStringList{kGeneral, kSystem}));
}

TEST_F(SettingsFilesTest, ByteSettingsWrapModulo256AndBadNumbersTakeTheDefault)
{
    // Byte fields take the number modulo 256: 300 gives 44, -1 gives 255, 256 gives 0, and 0x105
    // (261) gives 5, which shows that a 0x prefix is read as hex.
    writeConfig({{QStringLiteral("RefreshSpeed"), QStringLiteral("300")},
                 {QStringLiteral("ThemeSkin"), QStringLiteral("-1")},
                 {QStringLiteral("TextListAlpha"), QStringLiteral("256")},
                 {QStringLiteral("WinnerListMaxCols"), QStringLiteral("0x105")},
                 {QStringLiteral("MaxDisplayCount"), QStringLiteral("12abc")},
                 {QStringLiteral("WinnerTitleAlpha"), QStringLiteral("lots")},
                 {QStringLiteral("TextListOffsetX"), QStringLiteral("-150")}});
    TSystemSettings s;
    load(s);
    EXPECT_EQ(s.RefreshSpeed, 44);
    EXPECT_EQ(s.ThemeSkin, 255);
    EXPECT_EQ(s.TextListAlpha, 0);
    EXPECT_EQ(s.WinnerListMaxCols, 5);
    // Text with trailing letters, or with no number at all, is refused as a whole and the default
    // is used instead: 10000 and 80 here.
    EXPECT_EQ(s.MaxDisplayCount, 10000);
    EXPECT_EQ(s.WinnerTitleAlpha, 80);
    // An int field keeps a negative value as written.
    EXPECT_EQ(s.TextListOffsetX, -150);
}

TEST_F(SettingsFilesTest, NotContinueStateCarriesOverWhenItsKeyIsMissing)
{
    writeConfig({{QStringLiteral("NotContinueState"), QStringLiteral("1")}});
    TSystemSettings s;
    load(s);
    EXPECT_TRUE(s.NotContinueState);

    // Once config.ini is gone, the second load into the same object finds no key for the flag and
    // leaves it as the first load set it.
    QFile::remove(configPath());
    load(s);
    EXPECT_TRUE(s.NotContinueState);
    EXPECT_EQ(s.RefreshSpeed, 25); // the other keys do go back to their defaults

    TSystemSettings fresh;
    load(fresh);
    // A new object starts with the flag off, so the value that was carried over came from the
    // earlier load.
    EXPECT_FALSE(fresh.NotContinueState);
}

TEST_F(SettingsFilesTest, LegacyPlainPasswordIsAcceptedAndStoredHashedAtNextSave)
{
    {
        TIniFileEx system(systemPath());
        // The older form keeps the password as plain text.
        system.WriteString(kSystem, QStringLiteral("AdminPassword"), QStringLiteral("888888"));
        system.WriteString(kSystem, QStringLiteral("UserPassword"), QString());
        ASSERT_TRUE(system.UpdateFile());
    }
    TSystemSettings s;
    load(s);
    // A stored value that is not a hash is compared as plain text.
    EXPECT_TRUE(TPasswordHash::Matches(s.AdminPassword, QStringLiteral("888888")));
    EXPECT_FALSE(TPasswordHash::Matches(s.AdminPassword, QStringLiteral("888889")));

    save(s);
    const TIniFileEx system(systemPath());
    const QString stored = system.ReadString(kSystem, QStringLiteral("AdminPassword"), QString());
    EXPECT_TRUE(TPasswordHash::IsHash(stored));
    EXPECT_FALSE(stored.contains(u"888888"));
    // Saving also replaces the in-memory value with the stored hash, so the object and the file
    // agree.
    EXPECT_EQ(s.AdminPassword, stored);
    EXPECT_TRUE(TPasswordHash::Matches(stored, QStringLiteral("888888")));
    // An empty password stays empty: it is a valid password, not a hash of "".
    EXPECT_TRUE(system.ValueExists(kSystem, QStringLiteral("UserPassword")));
    EXPECT_TRUE(system.ReadString(kSystem, QStringLiteral("UserPassword"), QStringLiteral("x")).isEmpty());

    // A second save keeps the hash as it is instead of hashing the hash.
    save(s);
    const TIniFileEx again(systemPath());
    EXPECT_EQ(again.ReadString(kSystem, QStringLiteral("AdminPassword"), QString()), stored);
}

TEST_F(SettingsFilesTest, SaveReportsAFileThatCannotBeWrittenAndStillWritesTheOther)
{
    TIniFileEx system(systemPath());
    // The parent folder does not exist, so config.ini cannot be written.
    TIniFileEx config(m_dir.filePath(QStringLiteral("missing-folder/config.ini")));
    TSystemSettings s;
    s.SoundVolume = 0.5f;
    QString error;
    EXPECT_FALSE(SaveSettings(s, system, config, &error));
    // The error names the file that failed, and corvala.ini is still written with the sound
    // volume.
    EXPECT_TRUE(error.contains(u"config.ini")) << error.toStdString();
    const TIniFileEx reread(systemPath());
    EXPECT_DOUBLE_EQ(reread.ReadFloat(kSystem, QStringLiteral("SoundVolume"), 0.0), 0.5);
}

TEST(PasswordHash, EmptyHashedAndLegacyForms)
{
    QString stored = QStringLiteral("old");
    // The old content of stored is overwritten, and an empty password gives an empty stored value
    // instead of a hash.
    ASSERT_TRUE(TPasswordHash::MakeStored(QString(), &stored));
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_TRUE(TPasswordHash::Matches(stored, QString()));
    EXPECT_FALSE(TPasswordHash::Matches(stored, QStringLiteral(" ")));

    QString first;
    QString second;
    ASSERT_TRUE(TPasswordHash::MakeStored(QStringLiteral("抽奖2024"), &first));
    ASSERT_TRUE(TPasswordHash::MakeStored(QStringLiteral("抽奖2024"), &second));
    // Hashes use the Argon2id string format, which is recognised by its prefix.
    EXPECT_TRUE(first.startsWith(u"$argon2id$"));
    EXPECT_NE(first, second); // salted
    EXPECT_TRUE(TPasswordHash::Matches(first, QStringLiteral("抽奖2024")));
    EXPECT_TRUE(TPasswordHash::Matches(second, QStringLiteral("抽奖2024")));
    EXPECT_FALSE(TPasswordHash::Matches(first, QStringLiteral("抽奖2025")));
    EXPECT_FALSE(TPasswordHash::Matches(first, QString()));

    // A value without the hash prefix is compared as plain text, so only the exact string matches.
    EXPECT_TRUE(TPasswordHash::Matches(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(TPasswordHash::Matches(QStringLiteral("abc"), QStringLiteral("abcd")));
    EXPECT_FALSE(TPasswordHash::Matches(QStringLiteral("abc"), QString()));
}

TEST(FormatDrawText, MaskingAndCutting)
{
    struct Case
    {
        const char* what;
        bool replace;
        int replaceStart, replaceEnd;
        bool intercept;
        int interceptStart, interceptEnd;
        QString replaceChar;
        QString text;
        QString expected;
    };
    // Positions in these cases count from 1 and include both ends.
    const QString digits = QStringLiteral("123456789");
    // Masking runs before cutting, as "mask then keep" shows: 123456789 masked at positions 2 to 3
    // becomes 1##456789, and keeping positions 1 to 4 then gives 1##4. Ends beyond the text are
    // clipped, and an end before the start masks or keeps nothing. An empty mask character becomes
    // '_', and only the first character of a longer one is used.
    const Case cases[] = {
        {"mask 6 to 7", true, 6, 7, false, 0, 0, QStringLiteral("*"), digits, QStringLiteral("12345**89")},
        {"keep 3 to 8", false, 0, 0, true, 3, 8, QStringLiteral("*"), digits, QStringLiteral("345678")},
        {"mask past the end", true, 5, 99, false, 0, 0, QStringLiteral("*"), QStringLiteral("abcdef"),
         QStringLiteral("abcd**")},
        {"keep 4 to 2", false, 0, 0, true, 4, 2, QStringLiteral("*"), digits, QString()},
        {"chinese counts one each", true, 2, 3, false, 0, 0, QStringLiteral("*"), QStringLiteral("张三丰李四"),
         QStringLiteral("张**李四")},
        {"empty mask char", true, 1, 2, false, 0, 0, QString(), QStringLiteral("abc"), QStringLiteral("__c")},
        {"mask char is one character", true, 1, 1, false, 0, 0, QStringLiteral("●x"), QStringLiteral("abc"),
         QStringLiteral("●bc")},
        {"start 0 masks nothing", true, 0, 3, false, 0, 0, QStringLiteral("*"), digits, digits},
        {"end before start masks nothing", true, 5, 3, false, 0, 0, QStringLiteral("*"), digits, digits},
        {"empty text", true, 1, 5, true, 1, 5, QStringLiteral("*"), QString(), QString()},
        {"mask then keep", true, 2, 3, true, 1, 4, QStringLiteral("#"), digits, QStringLiteral("1##4")},
        {"keep beyond the end", false, 0, 0, true, 7, 20, QStringLiteral("*"), digits, QStringLiteral("789")},
        {"switched off", false, 1, 9, false, 1, 2, QStringLiteral("*"), digits, digits},
    };
    for (const Case& c : cases) {
        TSystemSettings s;
        s.ReplaceEnabled = c.replace;
        // The range fields are bytes, so the case values are cast to quint8.
        s.ReplaceStart = quint8(c.replaceStart);
        s.ReplaceEnd = quint8(c.replaceEnd);
        s.InterceptEnabled = c.intercept;
        s.InterceptStart = quint8(c.interceptStart);
        s.InterceptEnd = quint8(c.interceptEnd);
        s.ReplaceChar = c.replaceChar;
        EXPECT_EQ(s.FormatDrawText(c.text), c.expected) << c.what;
    }
}

TEST(ScenePositions, HiddenElementsAndTextOptions)
{
    TSystemSettings s;
    // Each character stands for one scene object, counted from 1, and '1' hides that object.
    s.HideSceneObjects = QStringLiteral("0101");
    EXPECT_FALSE(s.SceneObjectHidden(1));
    EXPECT_TRUE(s.SceneObjectHidden(2));
    EXPECT_TRUE(s.SceneObjectHidden(4));
    EXPECT_FALSE(s.SceneObjectHidden(7)); // missing reads as shown
    // Position 0 lies outside the string and reads as shown.
    EXPECT_FALSE(s.SceneObjectHidden(0));

    // Setting a position past the end pads the missing positions with '0' up to position 7.
    s.SetSceneObjectHidden(7, true);
    EXPECT_EQ(s.HideSceneObjects, u"0101001");
    s.SetSceneObjectHidden(2, false);
    EXPECT_EQ(s.HideSceneObjects, u"0001001");

    // Each text option is one hex digit per position, so 'a' is 10.
    s.SceneTextOption = QStringLiteral("2a");
    EXPECT_EQ(s.SceneTextOptionAt(1), 2);
    EXPECT_EQ(s.SceneTextOptionAt(2), 10);
    EXPECT_EQ(s.SceneTextOptionAt(3), 0); // missing reads as 0

    // A new option may be added only at the next free position: 3 works after "2a", but 4 would
    // leave a gap and is refused.
    ASSERT_TRUE(s.SetSceneTextOption(3, 1));
    EXPECT_EQ(s.SceneTextOption, u"2a1");
    // 16 does not fit in one hex digit.
    EXPECT_FALSE(s.SetSceneTextOption(2, 16));
    EXPECT_FALSE(s.SetSceneTextOption(4, 1));

    s.SceneTextOption = QStringLiteral("1G");
    QString error;
    EXPECT_EQ(s.SceneTextOptionAt(1, &error), 1);
    // 'G' is not a hex digit, so the result is empty and the error names both the character and
    // its position.
    EXPECT_EQ(s.SceneTextOptionAt(2, &error), std::nullopt);
    EXPECT_TRUE(error.contains(u"G")) << error.toStdString();
    EXPECT_TRUE(error.contains(u"2")) << error.toStdString();
}

// The draw task and the draw window both tick by this one figure.
TEST(SystemSettingsRules, RollingIntervalAndWordingOptions)
{
    TSystemSettings s;
    // Each expected interval equals 1000 / (speed + 2), with halves going to the even number: 25
    // gives 1000 / 27 ≈ 37.04, so 37.
    const QList<QPair<int, int>> intervals{{0, 500}, {14, 62}, {25, 37}, {50, 19}};
    for (const auto& [speed, interval] : intervals) {
        s.RefreshSpeed = speed;
        EXPECT_EQ(s.RollingInterval(), interval) << speed; // 62.5 at 14 rounds to the even 62
    }

    struct Case
    {
        const char* option;
        bool neutral;
        bool brief;
    };
    // An empty option turns both flags off, and so does an unreadable digit such as x; in "001",
    // neutral wording comes together with a brief prize name.
    for (const Case& c : {Case{"", false, false}, Case{"01", false, true}, Case{"001", true, true},
                          Case{"210", false, true}, Case{"00x", false, false}}) {
        s.SceneTextOption = QString::fromLatin1(c.option);
        EXPECT_EQ(s.NeutralWording(), c.neutral) << c.option;
        EXPECT_EQ(s.BriefPrizeName(), c.brief) << c.option;
    }
}

TEST_F(SettingsFilesTest, CliListsEverySettingWithoutRevealingPasswords)
{
    TSystemSettings s;
    s.AdminPassword = QStringLiteral("topsecret");
    // The CRLF must come out as a literal backslash-n, so that each setting stays on one line.
    s.ShortCutApplic = QStringLiteral("a.exe\r\nb.exe");
    save(s);
    // This is written after the save, so it replaces the saved RefreshSpeed with a value that must
    // wrap to 44.
    writeConfig({{QStringLiteral("RefreshSpeed"), QStringLiteral("300")}});

    QProcess cli;
    cli.start(QStringLiteral(CORVALA_CLI_PATH), {QStringLiteral("settings"), m_dir.path()});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    const QStringList lines = out.split(u'\n');
    // Passwords are printed only as set or empty, and neither the plain text nor the hash appears.
    EXPECT_TRUE(lines.contains(u"AdminPassword=set"));
    EXPECT_TRUE(lines.contains(u"UserPassword=empty"));
    EXPECT_TRUE(lines.contains(u"RefreshSpeed=44"));
    EXPECT_TRUE(lines.contains(u"LockWaitTime=00:10:00"));
    EXPECT_TRUE(lines.contains(u"ShortCutApplic=a.exe\\nb.exe"));
    EXPECT_FALSE(out.contains(u"topsecret"));
    EXPECT_FALSE(out.contains(u"$argon2"));
    // Every key must appear at the start of a line, followed by '='.
    for (const TSettingKey& k : TSettingKey::all()) {
        EXPECT_TRUE(out.contains(u'\n' + k.key.toString() + u'=')) << k.key.toString().toStdString();
    }
}
