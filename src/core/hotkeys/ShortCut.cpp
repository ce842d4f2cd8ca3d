// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/hotkeys/ShortCut.h"

#include <QHash>
#include <QList>

#include <array>

namespace {

// Windows virtual-key codes the table names.
enum : quint8 {
    // Values are the platform's virtual-key codes. Some mark the start of a run that TKeyTable
    // fills with loops.
    vkBack = 0x08,
    vkTab = 0x09,
    vkClear = 0x0C,
    vkReturn = 0x0D,
    vkShift = 0x10,
    vkControl = 0x11,
    vkMenu = 0x12,
    vkPause = 0x13,
    vkCapital = 0x14,
    vkEscape = 0x1B,
    vkSpace = 0x20,
    vkPrior = 0x21,
    vkNext = 0x22,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
    vkSelect = 0x29,
    vkExecute = 0x2B,
    vkSnapshot = 0x2C,
    vkInsert = 0x2D,
    vkDelete = 0x2E,
    vkHelp = 0x2F,
    // vk0 starts the digits 0x30 to 0x39, and vkA starts the letters 0x41 to 0x5A.
    vk0 = 0x30,
    vkA = 0x41,
    vkLWin = 0x5B,
    vkRWin = 0x5C,
    vkApps = 0x5D,
    vkSleep = 0x5F,
    vkNumpad0 = 0x60,
    vkMultiply = 0x6A,
    vkAdd = 0x6B,
    vkSeparator = 0x6C,
    vkSubtract = 0x6D,
    vkDecimal = 0x6E,
    vkDivide = 0x6F,
    // F1 starts a run of kFunctionKeys codes, so F24 ends at 0x87.
    vkF1 = 0x70,
    vkNumLock = 0x90,
    vkScroll = 0x91,
    vkVolumeMute = 0xAD,
    vkVolumeDown = 0xAE,
    vkVolumeUp = 0xAF,
    vkMediaNext = 0xB0,
    vkMediaPrev = 0xB1,
    vkMediaStop = 0xB2,
    vkMediaPlayPause = 0xB3,
    vkOem1 = 0xBA, // ;:
    vkOemPlus = 0xBB, // =+
    vkOemComma = 0xBC, // ,<
    vkOemMinus = 0xBD, // -_
    vkOemPeriod = 0xBE, // .>
    vkOem2 = 0xBF, // /?
    vkOem3 = 0xC0, // `~
    vkOem4 = 0xDB, // [{
    vkOem5 = 0xDC, // \|
    vkOem6 = 0xDD, // ]}
    vkOem7 = 0xDE, // '"
};

// Number of function keys that get a name: F1 through F24, taking codes vkF1 to vkF1 + 23.
constexpr int kFunctionKeys = 24;

// One named key: its virtual-key code, the Qt key that produces it, whether Qt reports it with the
// keypad flag, and its display text.
struct TKeyEntry
{
    quint8 code;
    int qtKey;
    bool keypad;
    QString text;
};

// Qt keys that reach the same code as another key: Shift+1 arrives as "!" on
// the US layout, keypad Enter as Key_Enter, Shift+Tab as Key_Backtab.
struct TKeyAlias
{
    int qtKey;
    quint8 code;
};

// Each alias points at a code that already has an entry, so aliases only add to the Qt-to-code
// lookup and ShortCutToQtKey never returns them. Qt::Key_Exclam without the keypad flag gives vk0
// + 1, the code of the 1 key.
constexpr TKeyAlias kAliases[] = {
    {Qt::Key_Enter, vkReturn},
    {Qt::Key_Backtab, vkTab},
    {Qt::Key_Meta, vkLWin},
    {Qt::Key_AltGr, vkMenu},
    {Qt::Key_MediaPlay, vkMediaPlayPause},
    {Qt::Key_MediaPause, vkMediaPlayPause},
    {Qt::Key_ParenRight, vk0},
    {Qt::Key_Exclam, vk0 + 1},
    {Qt::Key_At, vk0 + 2},
    {Qt::Key_NumberSign, vk0 + 3},
    {Qt::Key_Dollar, vk0 + 4},
    {Qt::Key_Percent, vk0 + 5},
    {Qt::Key_AsciiCircum, vk0 + 6},
    {Qt::Key_Ampersand, vk0 + 7},
    {Qt::Key_Asterisk, vk0 + 8},
    {Qt::Key_ParenLeft, vk0 + 9},
    {Qt::Key_Colon, vkOem1},
    {Qt::Key_Plus, vkOemPlus},
    {Qt::Key_Less, vkOemComma},
    {Qt::Key_Underscore, vkOemMinus},
    {Qt::Key_Greater, vkOemPeriod},
    {Qt::Key_Question, vkOem2},
    {Qt::Key_AsciiTilde, vkOem3},
    {Qt::Key_BraceLeft, vkOem4},
    {Qt::Key_Bar, vkOem5},
    {Qt::Key_BraceRight, vkOem6},
    {Qt::Key_QuoteDbl, vkOem7},
};

// Builds three lookups once from the same add calls: code to text, code to entry, and Qt key plus
// keypad flag to code. Aliases feed only the last lookup.
class TKeyTable
{
public:
    TKeyTable()
    {
        add(vkBack, Qt::Key_Backspace, QStringLiteral("退格键"));
        add(vkTab, Qt::Key_Tab, QStringLiteral("制表键(Tab)"));
        add(vkClear, Qt::Key_Clear, QStringLiteral("Clear"));
        add(vkReturn, Qt::Key_Return, QStringLiteral("回车键"));
        add(vkShift, Qt::Key_Shift, QStringLiteral("Shift"));
        add(vkControl, Qt::Key_Control, QStringLiteral("Ctrl"));
        add(vkMenu, Qt::Key_Alt, QStringLiteral("Alt"));
        add(vkPause, Qt::Key_Pause, QStringLiteral("Pause"));
        add(vkCapital, Qt::Key_CapsLock, QStringLiteral("Caps Lock"));
        add(vkEscape, Qt::Key_Escape, QStringLiteral("ESC键"));
        add(vkSpace, Qt::Key_Space, QStringLiteral("空格键"));
        add(vkPrior, Qt::Key_PageUp, QStringLiteral("PgUp"));
        add(vkNext, Qt::Key_PageDown, QStringLiteral("PgDn"));
        add(vkEnd, Qt::Key_End, QStringLiteral("End"));
        add(vkHome, Qt::Key_Home, QStringLiteral("Home"));
        add(vkLeft, Qt::Key_Left, QStringLiteral("左键←"));
        add(vkUp, Qt::Key_Up, QStringLiteral("上键↑"));
        add(vkRight, Qt::Key_Right, QStringLiteral("右键→"));
        add(vkDown, Qt::Key_Down, QStringLiteral("下键↓"));
        add(vkSelect, Qt::Key_Select, QStringLiteral("Select"));
        add(vkExecute, Qt::Key_Execute, QStringLiteral("Execute"));
        add(vkSnapshot, Qt::Key_Print, QStringLiteral("Print Screen"));
        add(vkInsert, Qt::Key_Insert, QStringLiteral("Insert"));
        add(vkDelete, Qt::Key_Delete, QStringLiteral("Delete"));
        add(vkHelp, Qt::Key_Help, QStringLiteral("Help"));
        // Digits and letters run in the same order in Qt and in virtual-key codes. So vk0 + 3 is
        // Qt::Key_3 with text "3", and vkA + 2 is Qt::Key_C with text "C".
        for (int i = 0; i < 10; ++i) {
            add(quint8(vk0 + i), Qt::Key_0 + i, QString(QChar(u'0' + i)));
        }
        for (int i = 0; i < 26; ++i) {
            add(quint8(vkA + i), Qt::Key_A + i, QString(QChar(u'A' + i)));
        }
        add(vkLWin, Qt::Key_Super_L, QStringLiteral("左Win键"));
        add(vkRWin, Qt::Key_Super_R, QStringLiteral("右Win键"));
        add(vkApps, Qt::Key_Menu, QStringLiteral("菜单键"));
        add(vkSleep, Qt::Key_Sleep, QStringLiteral("Sleep"));
        // The numeric pad keeps texts of its own so that a hot key on it
        // survives a trip through its text.
        for (int i = 0; i < 10; ++i) {
            // These use the same Qt keys as the main digits, but with the keypad flag. Qt::Key_5
            // with the flag becomes 0x65, and without it 0x35.
            add(quint8(vkNumpad0 + i), Qt::Key_0 + i, QStringLiteral("小键盘") + QChar(u'0' + i), true);
        }
        // Keypad symbols share Qt keys with main-block keys, and the keypad flag keeps them apart.
        // Qt::Key_Minus is vkSubtract with the flag and vkOemMinus without it.
        add(vkMultiply, Qt::Key_Asterisk, QStringLiteral("小键盘*"), true);
        add(vkAdd, Qt::Key_Plus, QStringLiteral("小键盘+"), true);
        add(vkSeparator, Qt::Key_Comma, QStringLiteral("小键盘,"), true);
        add(vkSubtract, Qt::Key_Minus, QStringLiteral("小键盘-"), true);
        add(vkDecimal, Qt::Key_Period, QStringLiteral("小键盘."), true);
        add(vkDivide, Qt::Key_Slash, QStringLiteral("小键盘/"), true);
        for (int i = 0; i < kFunctionKeys; ++i) {
            add(quint8(vkF1 + i), Qt::Key_F1 + i, QStringLiteral("F") + QString::number(i + 1));
        }
        add(vkNumLock, Qt::Key_NumLock, QStringLiteral("Num Lock"));
        add(vkScroll, Qt::Key_ScrollLock, QStringLiteral("Scroll Lock"));
        add(vkVolumeMute, Qt::Key_VolumeMute, QStringLiteral("静音键"));
        add(vkVolumeDown, Qt::Key_VolumeDown, QStringLiteral("音量减小键"));
        add(vkVolumeUp, Qt::Key_VolumeUp, QStringLiteral("音量增大键"));
        add(vkMediaNext, Qt::Key_MediaNext, QStringLiteral("下一曲键"));
        add(vkMediaPrev, Qt::Key_MediaPrevious, QStringLiteral("上一曲键"));
        add(vkMediaStop, Qt::Key_MediaStop, QStringLiteral("停止播放键"));
        add(vkMediaPlayPause, Qt::Key_MediaTogglePlayPause, QStringLiteral("播放/暂停键"));
        add(vkOem1, Qt::Key_Semicolon, QStringLiteral(";"));
        add(vkOemPlus, Qt::Key_Equal, QStringLiteral("="));
        add(vkOemComma, Qt::Key_Comma, QStringLiteral(","));
        add(vkOemMinus, Qt::Key_Minus, QStringLiteral("-"));
        add(vkOemPeriod, Qt::Key_Period, QStringLiteral("."));
        add(vkOem2, Qt::Key_Slash, QStringLiteral("/"));
        add(vkOem3, Qt::Key_QuoteLeft, QStringLiteral("`"));
        add(vkOem4, Qt::Key_BracketLeft, QStringLiteral("["));
        add(vkOem5, Qt::Key_Backslash, QStringLiteral("\\"));
        add(vkOem6, Qt::Key_BracketRight, QStringLiteral("]"));
        add(vkOem7, Qt::Key_Apostrophe, QStringLiteral("'"));

        // Aliases go in last and without the keypad flag. An alias with the same Qt key as an
        // earlier unflagged entry would replace that entry's code in the lookup.
        for (const TKeyAlias& alias : kAliases) {
            m_fromQt.insert(qtKeyId(alias.qtKey, false), alias.code);
        }
    }

    // Codes never added read as an empty string, which callers treat as having no key.
    const QString& text(quint8 code) const { return m_texts[code]; }
    // Returns null for codes never added, because m_entryOfCode holds -1 for them.
    const TKeyEntry* entry(quint8 code) const
    {
        const int i = m_entryOfCode[code];
        return i < 0 ? nullptr : &m_entries[i];
    }

    quint8 codeOf(int qtKey, bool keypad) const
    {
        // A keypad key without a keypad code of its own (Home, arrows with
        // Num Lock off) is the same key as on the main block, as on Windows.
        if (keypad) {
            // Keypad Enter, for example, has no flagged id, so the lookup falls through to the
            // unflagged alias and gives vkReturn.
            if (const auto it = m_fromQt.constFind(qtKeyId(qtKey, true)); it != m_fromQt.cend()) {
                return *it;
            }
        }
        // 0 means the key is unknown; no entry uses code 0.
        return m_fromQt.value(qtKeyId(qtKey, false), 0);
    }

    // Scans all 256 codes in order, so the list is ascending and holds each named code once.
    QList<quint8> namedCodes() const
    {
        QList<quint8> codes;
        for (int code = 0; code < 256; ++code) {
            if (!m_texts[code].isEmpty()) {
                codes.append(quint8(code));
            }
        }
        return codes;
    }

private:
    // Shifts the Qt key left one bit and puts the keypad flag in bit 0. The 64-bit result keeps
    // Qt's large key values from overflowing. Qt::Key_A (0x41) gives 0x82 unflagged and 0x83
    // flagged.
    static qint64 qtKeyId(int qtKey, bool keypad) { return (qint64(qtKey) << 1) | (keypad ? 1 : 0); }

    // A later add with the same code would overwrite that code's text and entry index, while the
    // older entry stays in m_entries.
    void add(quint8 code, int qtKey, const QString& text, bool keypad = false)
    {
        m_entryOfCode[code] = int(m_entries.size());
        m_entries.append({code, qtKey, keypad, text});
        m_texts[code] = text;
        m_fromQt.insert(qtKeyId(qtKey, keypad), code);
    }

    QList<TKeyEntry> m_entries;
    std::array<QString, 256> m_texts;
    // -1 marks codes without an entry. This initializer runs before the constructor body calls
    // add.
    std::array<int, 256> m_entryOfCode = [] {
        std::array<int, 256> a{};
        a.fill(-1);
        return a;
    }();
    QHash<qint64, quint8> m_fromQt;
};

// Built on first use and shared by every function below. C++ makes the first construction of a
// function-local static thread-safe.
const TKeyTable& keyTable()
{
    static const TKeyTable table;
    return table;
}

// Takes front off text when text starts with it, ignoring case.
bool takeFront(QStringView& text, QStringView front)
{
    // When there is no match, text is left unchanged, so the caller can try the next prefix.
    if (text.startsWith(front, Qt::CaseInsensitive)) {
        text = text.mid(front.size());
        return true;
    }
    return false;
}

} // namespace

QString KeyCodeText(quint8 keyCode)
{
    return keyTable().text(keyCode);
}

QString ShortCutToText(TShortCut shortCut)
{
    // Only the low byte chooses the key, and bits other than the three modifiers are ignored.
    const QString& name = keyTable().text(quint8(shortCut & 0xFF));
    if (name.isEmpty()) {
        return {};
    }
    QString text;
    // The order is fixed at Shift, Ctrl, Alt: scCtrl | scShift | 0x4F gives "Shift+Ctrl+O".
    if (shortCut & scShift) {
        text += u"Shift+";
    }
    if (shortCut & scCtrl) {
        text += u"Ctrl+";
    }
    if (shortCut & scAlt) {
        text += u"Alt+";
    }
    return text + name;
}

TShortCut TextToShortCut(QStringView text)
{
    TShortCut modifiers = 0;
    // Prefixes may repeat and come in any order. "alt+^Shift+A" strips Alt, then "^", then Shift,
    // and gives 0xE041.
    for (;;) {
        if (takeFront(text, u"Shift+")) {
            modifiers |= scShift;
        } else if (takeFront(text, u"^") || takeFront(text, u"Ctrl+")) {
            modifiers |= scCtrl;
        } else if (takeFront(text, u"Alt+")) {
            modifiers |= scAlt;
        } else {
            break;
        }
    }
    // "Ctrl+" alone leaves no key, so it gives 0 rather than a bare set of modifiers.
    if (text.isEmpty()) {
        return 0;
    }
    const TKeyTable& table = keyTable();
    // Codes below vkBack have no text. In "Ctrl+Shift" the rest, "Shift", has no "+" and so is not
    // a prefix; it matches the Shift key's text and gives 0x4010.
    for (int code = vkBack; code < 256; ++code) {
        const QString& name = table.text(quint8(code));
        if (!name.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0) {
            return TShortCut(code | modifiers);
        }
    }
    return 0;
}

TShortCut QtKeyToShortCut(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag only selects the code and is not stored as a bit, because the numeric-pad
    // codes already differ.
    const quint8 code = keyTable().codeOf(key, modifiers.testFlag(Qt::KeypadModifier));
    if (code == 0) {
        return 0;
    }
    // Ctrl held with keypad 5 gives 0x65 | scCtrl = 0x4065.
    TShortCut shortCut = code;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        shortCut |= scShift;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        shortCut |= scCtrl;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        shortCut |= scAlt;
    }
    return shortCut;
}

TShortCut QtKeyToShortCut(QKeyCombination key)
{
    return QtKeyToShortCut(key.key(), key.keyboardModifiers());
}

QKeyCombination ShortCutToQtKey(TShortCut shortCut)
{
    // Uses the entry table, not the aliases, so vkReturn comes back as Qt::Key_Return, never
    // Qt::Key_Enter.
    const TKeyEntry* entry = keyTable().entry(quint8(shortCut & 0xFF));
    if (!entry) {
        return QKeyCombination(Qt::Key_unknown);
    }
    Qt::KeyboardModifiers modifiers;
    if (shortCut & scShift) {
        modifiers |= Qt::ShiftModifier;
    }
    if (shortCut & scCtrl) {
        modifiers |= Qt::ControlModifier;
    }
    if (shortCut & scAlt) {
        modifiers |= Qt::AltModifier;
    }
    // Numeric-pad entries get the keypad flag back, so QtKeyToShortCut maps the result to the same
    // code again.
    if (entry->keypad) {
        modifiers |= Qt::KeypadModifier;
    }
    return QKeyCombination(modifiers, Qt::Key(entry->qtKey));
}

QList<quint8> NamedKeyCodes()
{
    return keyTable().namedCodes();
}
