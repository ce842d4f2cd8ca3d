// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/hotkeys/TShortCutList.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

// The defaults as the options dialog lists them: property, caption, key text.
struct TDefaultRow
{
    // Compared with strcmp against the meta-object's property name, so case and spelling must
    // match exactly.
    const char* name;
    const char16_t* caption;
    // Expected output of ShortCutToText for the default key, so each row checks the key and its
    // text form together.
    const char16_t* keyText;
};

// Rows follow the order in which the properties are declared. The test walks the rows and the
// properties by the same index, so a row moved here or in the class fails the name check for that
// index.
const TDefaultRow kDefaultRows[] = {
    {"MainButton", u"抽奖按钮", u"空格键"},
    {"OpenTask", u"打开当前抽奖任务", u"Ctrl+O"},
    {"NewTask", u"重新开始抽奖任务", u"Ctrl+N"},
    {"CloseTask", u"关闭抽奖任务", u"ESC键"},
    {"AddedLottery", u"补抽中奖名额", u"Ctrl+A"},
    {"AddTempPrize", u"增加临时奖项", u"Ctrl+T"},
    {"UndoWinners", u"撤消最后一轮抽奖", u"Ctrl+U"},
    {"ShowWinners", u"显示中奖名单", u"Ctrl+W"},
    {"PauseWinners", u"暂停中奖名单", u"空格键"},
    {"CloseWinners", u"关闭中奖名单", u"ESC键"},
    {"PrintWinners", u"打印中奖名单", u"Ctrl+P"},
    {"Setup", u"系统选项设置", u"Ctrl+X"},
    {"UserListEdit", u"抽奖名单管理", u"Ctrl+C"},
    {"WinningListEdit", u"中奖名单管理", u"Ctrl+Z"},
    {"Minimizate", u"最小化抽奖系统", u"Ctrl+H"},
    {"CloseSoft", u"退出抽奖系统", u"Ctrl+Q"},
    {"LockScreen", u"锁定屏幕", u"Ctrl+L"},
    {"ShowPlayer", u"显示音响控制器", u"Ctrl+PgUp"},
    {"MusicOpen", u"打开音乐文件", u"Ctrl+Insert"},
    {"MusicPlayPause", u"音乐播放/暂停切换", u"Ctrl+Home"},
    {"MusicStop", u"停止播放音乐", u"Ctrl+End"},
    {"IncVolume", u"增大音量", u"Ctrl+上键↑"},
    {"DecVolume", u"减小音量", u"Ctrl+下键↓"},
    {"Mute", u"静音开关", u"Ctrl+S"},
    {"WindowMode", u"全屏/窗口模式切换", u"Ctrl+回车键"},
    {"PrevPrize", u"转到上一奖项", u"Ctrl+左键←"},
    {"NextPrize", u"转到下一奖项", u"Ctrl+右键→"},
    {"ChoicePrize", u"转到指定奖项", u"Ctrl+G"},
};
// Ties the table length to kCount at compile time, so a key added to the class without a row here
// stops the build.
static_assert(std::size(kDefaultRows) == TShortCutList::kCount);

// Space, Ctrl+O, Ctrl+N, Esc, ... four digits per key.
const QString kDefaultText = QStringLiteral("0020404F404E001B"
                                            "4041405440554057"
                                            "0020001B40504058"
                                            "4043405A40484051"
                                            "404C4021402D4024"
                                            "4023402640284053"
                                            "400D40254027"
                                            "4047");

} // namespace

TEST(ShortCutList, DefaultsAreTheDocumentedKeysInDeclarationOrder)
{
    TShortCutList list;
    const QMetaObject& meta = TShortCutList::staticMetaObject;
    // Only the class's own properties count. The offset skips those inherited from QObject, such
    // as objectName, which is why objectName has no caption below.
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), TShortCutList::kCount);
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        const QMetaProperty property = meta.property(meta.propertyOffset() + i);
        const TDefaultRow& row = kDefaultRows[i];
        EXPECT_STREQ(property.name(), row.name);
        EXPECT_TRUE(property.isWritable());
        EXPECT_EQ(TShortCutList::propertyName(i), QLatin1String(row.name));
        EXPECT_EQ(TShortCutList::caption(i), QString::fromUtf16(row.caption));
        EXPECT_EQ(TShortCutList::caption(QString::fromLatin1(row.name)), QString::fromUtf16(row.caption));
        // Read by name through the meta-object, as the property inspector does.
        const TShortCut key = TShortCut(list.property(row.name).toUInt());
        // The meta-object read, the indexed read and the static default must all agree on a
        // freshly built list.
        EXPECT_EQ(key, list.value(i));
        EXPECT_EQ(key, TShortCutList::defaultValue(i));
        EXPECT_EQ(ShortCutToText(key), QString::fromUtf16(row.keyText)) << row.name;
    }
    // An inherited property gets an empty caption, and an unknown name gives index -1 rather than
    // matching some row.
    EXPECT_TRUE(TShortCutList::caption(u"objectName").isEmpty());
    EXPECT_EQ(TShortCutList::indexOf(u"Nothing"), -1);
}

TEST(ShortCutList, WritingByNameReachesTheKey)
{
    TShortCutList list;
    // The value goes in as an int QVariant and the property system converts it. 'K' is 0x4B, so
    // the modifier bits account for the remaining 0x6000 in the value asserted below.
    ASSERT_TRUE(list.setProperty("ChoicePrize", QVariant(int(scCtrl | scShift | 'K'))));
    EXPECT_EQ(list.ChoicePrize(), TShortCut(0x604B));
    // Index 27 is the last table row, ChoicePrize.
    EXPECT_EQ(list.value(27), TShortCut(0x604B));
    // Works in the reverse direction: a generated setter is seen by a read through the property
    // system.
    list.setLockScreen(0x70);
    EXPECT_EQ(list.property("LockScreen").toUInt(), 0x70u);
}

TEST(ShortCutList, DefaultTextIs112CharactersStartingWithSpaceCtrlOCtrlNEsc)
{
    const TShortCutList list;
    const QString text = list.toText();
    // 112 is kCount keys times four digits each.
    EXPECT_EQ(text.size(), 112);
    EXPECT_TRUE(text.startsWith(u"0020404F404E001B"));
    EXPECT_EQ(text, kDefaultText);
}

TEST(ShortCutList, TextRoundTripsAndReadsLowerCaseDigits)
{
    TShortCutList source;
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        // Spreads the high digit over 0 to F and keeps letters in the low digits, so case can be
        // checked. For i = 17 the key is 0x1000 + 0x0ABC + 17 = 0x1ACD.
        source.setValue(i, TShortCut(0x1000 * (i % 16) + 0x0ABC + i));
    }
    const QString text = source.toText();
    // toText writes hex letters in upper case only.
    EXPECT_EQ(text, text.toUpper());

    TShortCutList target;
    // Parsing must accept lower-case digits. The round trip then has to restore every key and
    // reproduce the same upper-case text.
    ASSERT_TRUE(target.fromText(text.toLower()));
    EXPECT_EQ(target, source);
    EXPECT_EQ(target.toText(), text);
}

TEST(ShortCutList, TextOfTheWrongLengthIsIgnored)
{
    TShortCutList changed;
    // A non-default key makes the full text differ from the defaults, so a partly applied read
    // would show in the comparison below.
    changed.setMainButton(0x70);
    const QString full = changed.toText();
    const QString appended = full + QStringLiteral("0020");
    // The lengths are 108, 116, 111 and 0. Each length other than kTextLength, including empty,
    // counts as success with no error and leaves every default in place.
    for (const QString& text : {full.left(108), appended, full.left(111), QString()}) {
        TShortCutList list;
        QString error;
        EXPECT_TRUE(list.fromText(text, &error)) << text.size();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(list, TShortCutList()) << text.size();
    }
}

TEST(ShortCutList, BadDigitsAreAClearErrorAndChangeNothing)
{
    struct TCase
    {
        int group;
        QString digits;
    };
    // Each replacement is four QChars, so the text keeps its length and only one group's digits
    // are bad. The groups cover the first key, middle keys and the last key.
    const TCase cases[] = {
        {0, QStringLiteral("00G0")},  {5, QStringLiteral("-001")},  {27, QStringLiteral(" 12F")},
        {13, QStringLiteral("$4E1")}, {20, QStringLiteral("0x1B")}, {1, QStringLiteral("中文字符")},
    };
    TShortCutList source;
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        // Keys that all differ from the defaults, so a key written before the bad group was found
        // would make the list differ from a fresh one.
        source.setValue(i, TShortCut(0x70 + i));
    }
    for (const TCase& c : cases) {
        QString text = source.toText();
        // Group n occupies characters 4n to 4n+3.
        text.replace(4 * c.group, 4, c.digits);
        ASSERT_EQ(text.size(), TShortCutList::kTextLength);

        TShortCutList list;
        QString error;
        EXPECT_FALSE(list.fromText(text, &error)) << c.digits.toStdString();
        // The message must name both the offending digits and the caption of the key they belong
        // to.
        EXPECT_TRUE(error.contains(c.digits)) << error.toStdString();
        EXPECT_TRUE(error.contains(TShortCutList::caption(c.group))) << error.toStdString();
        EXPECT_EQ(list, TShortCutList()) << "a damaged text must not replace some keys";
    }
}

TEST(ShortCutList, AssignCopiesEveryKey)
{
    TShortCutList source;
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        // Indices 26 and 27 wrap round to the first letters again. Every value carries scAlt, so
        // none of them equals a default.
        source.setValue(i, TShortCut(scAlt | (0x41 + i % 26)));
    }
    TShortCutList copy;
    // Guards against a pass that proves nothing because copy and source already match.
    ASSERT_NE(copy, source);
    copy.Assign(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.toText(), source.toText());

    // The copy is independent: the options dialog restores from it on cancel.
    source.setMute(0x20);
    EXPECT_NE(copy.Mute(), source.Mute());
    // Assign also works in the other direction, restoring the changed source from the copy.
    source.Assign(copy);
    EXPECT_EQ(source, copy);
}
