// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/hotkeys/ShortCut.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// One expected pairing of a code and its text, used for formatting in one test and for parsing in
// another.
struct TTextCase
{
    TShortCut key;
    const char16_t* text;
};

} // namespace

TEST(ShortCutText, KeyTextsAndModifierOrder)
{
    // The low byte is the key; 0x2000 is Shift, 0x4000 Ctrl and 0x8000 Alt. The text always lists
    // modifiers as Shift, Ctrl, Alt, whatever order the bits were combined in. For example 0x8000
    // | 0x2000 | 0x20 reads "Shift+Alt+空格键".
    const TTextCase cases[] = {
        {0x08, u"退格键"},
        {0x09, u"制表键(Tab)"},
        {0x0D, u"回车键"},
        {0x1B, u"ESC键"},
        {0x20, u"空格键"},
        {0x21, u"PgUp"},
        {0x22, u"PgDn"},
        {0x23, u"End"},
        {0x24, u"Home"},
        {0x25, u"左键←"},
        {0x26, u"上键↑"},
        {0x27, u"右键→"},
        {0x28, u"下键↓"},
        {0x2D, u"Insert"},
        {0x2E, u"Delete"},
        {0x30, u"0"},
        {0x39, u"9"},
        {0x41, u"A"},
        {0x5A, u"Z"},
        {0x70, u"F1"},
        {0x7B, u"F12"},
        {0x87, u"F24"},
        {0x4000 | 0x4F, u"Ctrl+O"},
        {0x4000 | 0x21, u"Ctrl+PgUp"},
        {0x4000 | 0x0D, u"Ctrl+回车键"},
        {0x2000 | 0x4000 | 0x7B, u"Shift+Ctrl+F12"},
        {0x2000 | 0x4000 | 0x8000 | 0x41, u"Shift+Ctrl+Alt+A"},
        {0x8000 | 0x2000 | 0x20, u"Shift+Alt+空格键"},
        // Bits outside the low byte and the modifiers do not count.
        {0x0100 | 0x41, u"A"},
    };
    for (const TTextCase& c : cases) {
        // std::hex makes a failure print the code in hex, matching how the cases are written.
        EXPECT_EQ(ShortCutToText(c.key), QString::fromUtf16(c.text)) << std::hex << c.key;
    }
}

// Modifiers are never printed on their own: if the low byte (0, 0xFF or 0x07 here) has no text,
// the whole result is empty.
TEST(ShortCutText, KeyWithoutTextGivesEmptyTextEvenWithModifiers)
{
    EXPECT_TRUE(ShortCutToText(0).isEmpty());
    EXPECT_TRUE(ShortCutToText(scCtrl | scShift).isEmpty());
    EXPECT_TRUE(ShortCutToText(scCtrl | 0xFF).isEmpty());
    EXPECT_TRUE(ShortCutToText(0x07).isEmpty());
}

TEST(ShortCutText, TextToShortCutParsesModifiersInAnyOrderAndCase)
{
    // Parsing ignores case and modifier order, and accepts "^" as Ctrl. Spaces around "+", a
    // trailing modifier with no key, an unknown name, or F25 (past F24) all give 0 rather than a
    // partial code.
    const TTextCase cases[] = {
        {0x20, u"空格键"},
        {0x4000 | 0x4F, u"Ctrl+O"},
        {0x4000 | 0x4F, u"ctrl+o"},
        {0x4000 | 0x4F, u"^O"},
        {0x2000 | 0x4000 | 0x7B, u"Ctrl+Shift+F12"},
        {0x2000 | 0x4000 | 0x7B, u"shift+CTRL+f12"},
        {0x8000 | 0x4000 | 0x25, u"Alt+^左键←"},
        {0x4000 | 0x21, u"Ctrl+pgup"},
        {0x4000 | 0x0D, u"Ctrl+回车键"},
        // No key left, unknown key, text that only looks like a key.
        {0, u""},
        {0, u"Ctrl+"},
        {0, u"Shift+Ctrl+"},
        {0, u"Ctrl+NoSuchKey"},
        {0, u"Ctrl + O"},
        {0, u"F25"},
    };
    for (const TTextCase& c : cases) {
        EXPECT_EQ(TextToShortCut(QStringView(c.text)), c.key) << QString::fromUtf16(c.text).toStdString();
    }
}

// NamedKeyCodes lists the codes that have text. Because parsing ignores case, two texts that
// differ only in case could not both read back, so uniqueness is checked on the case-folded form.
// Each code is also round-tripped with no modifier, each single modifier and all three together.
TEST(ShortCutText, EveryNamedKeyHasAUniqueTextThatReadsBack)
{
    const QList<quint8> codes = NamedKeyCodes();
    ASSERT_FALSE(codes.isEmpty());
    QSet<QString> seen;
    for (quint8 code : codes) {
        const QString text = KeyCodeText(code);
        ASSERT_FALSE(text.isEmpty()) << int(code);
        EXPECT_FALSE(seen.contains(text.toCaseFolded())) << text.toStdString() << " is used twice";
        seen.insert(text.toCaseFolded());
        for (TShortCut modifiers : {scNone, scShift, scCtrl, scAlt, TShortCut(scShift | scCtrl | scAlt)}) {
            const TShortCut key = TShortCut(code | modifiers);
            EXPECT_EQ(TextToShortCut(ShortCutToText(key)), key) << ShortCutToText(key).toStdString();
        }
    }
}

TEST(ShortCutQtKeys, EveryQtKeyRoundTripsThroughCodeAndText)
{
    int mapped = 0;
    // Every named code must map to a Qt key. The test adds modifiers on top of those
    // ShortCutToQtKey already returns, such as a keypad flag, so the flag survives the trip back.
    for (quint8 code : NamedKeyCodes()) {
        const QKeyCombination qtKey = ShortCutToQtKey(code);
        ASSERT_NE(qtKey.key(), Qt::Key_unknown) << "code " << int(code) << " has no Qt key";
        for (Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
              Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier}) {
            const QKeyCombination event(qtKey.keyboardModifiers() | modifiers, qtKey.key());
            const TShortCut key = QtKeyToShortCut(event);
            // Modifier bits sit above the low byte, so masking with 0xFF must leave the original
            // code whatever modifiers were added.
            EXPECT_EQ(key & 0xFF, code);
            EXPECT_EQ(ShortCutToQtKey(key), event) << ShortCutToText(key).toStdString();
            // This chains both conversions through text, so a key that parses to a different code
            // than it prints would fail here even when the direct Qt round trip passes.
            EXPECT_EQ(QtKeyToShortCut(ShortCutToQtKey(TextToShortCut(ShortCutToText(key)))), key)
                << ShortCutToText(key).toStdString();
            ++mapped;
        }
    }
    // Letters, digits, keypad and F1-F24 alone make 70 keys.
    EXPECT_GE(mapped, 70 * 5);
}

TEST(ShortCutQtKeys, KeyEventsGiveTheWindowsCodes)
{
    struct TCase
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TShortCut expected;
    };
    // Keypad digits and operators get codes of their own (keypad 5 is 0x65, plain 5 is 0x35).
    // Shifted symbols map to the key that carries them plus Shift: "!" with Shift is 0x2000 | 0x31
    // = 0x2031. Meta adds no bit, so Meta+Ctrl+S is just 0x4053.
    const TCase cases[] = {
        {Qt::Key_Space, {}, 0x20},
        {Qt::Key_O, Qt::ControlModifier, 0x404F},
        {Qt::Key_Return, Qt::ControlModifier, 0x400D},
        {Qt::Key_Escape, {}, 0x1B},
        {Qt::Key_PageUp, Qt::ControlModifier, 0x4021},
        {Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier, 0x607B},
        {Qt::Key_A, Qt::AltModifier, 0x8041},
        // The numeric pad: digits and operators have codes of their own,
        // keypad Enter is Enter, and with Num Lock off its keys are the
        // navigation keys.
        {Qt::Key_5, Qt::KeypadModifier, 0x65},
        {Qt::Key_5, {}, 0x35},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {Qt::Key_Period, Qt::KeypadModifier, 0x6E},
        {Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Home, Qt::KeypadModifier, 0x24},
        // Shifted symbols are the keys that carry them, with Shift.
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x2031},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 0x2030},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 0x2038},
        {Qt::Key_Plus, Qt::ShiftModifier, 0x20BB},
        {Qt::Key_Colon, Qt::ShiftModifier, 0x20BA},
        {Qt::Key_Question, Qt::ShiftModifier | Qt::ControlModifier, 0x60BF},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x2009},
        {Qt::Key_Minus, {}, 0xBD},
        {Qt::Key_Semicolon, {}, 0xBA},
        // The Windows key is no modifier of the encoding.
        {Qt::Key_S, Qt::MetaModifier | Qt::ControlModifier, 0x4053},
        // Keys without a code.
        {Qt::Key_unknown, Qt::ControlModifier, 0},
        {Qt::Key_Launch0, {}, 0},
    };
    for (const TCase& c : cases) {
        // This overload takes the key and its modifiers separately, so each case needs no
        // QKeyCombination.
        EXPECT_EQ(QtKeyToShortCut(c.key, c.modifiers), c.expected) << std::hex << int(c.key);
    }
}
