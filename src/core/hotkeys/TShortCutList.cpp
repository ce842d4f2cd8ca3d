// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/hotkeys/TShortCutList.h"

#include <algorithm>

namespace {

// One hot key's property name, options-dialog caption and default key; kDefs holds one per index.
struct TShortCutDef
{
    QStringView name;
    QStringView caption;
    TShortCut key;
};

// Plain virtual-key codes without modifier bits, combined with scCtrl below where needed.
constexpr TShortCut kSpace = 0x20;
constexpr TShortCut kEsc = 0x1B;
constexpr TShortCut kEnter = 0x0D;
constexpr TShortCut kPageUp = 0x21;
constexpr TShortCut kEnd = 0x23;
constexpr TShortCut kHome = 0x24;
constexpr TShortCut kLeft = 0x25;
constexpr TShortCut kUp = 0x26;
constexpr TShortCut kRight = 0x27;
constexpr TShortCut kDown = 0x28;
constexpr TShortCut kInsert = 0x2D;

// Upper-case letters A to Z have the same UTF-16 value as their virtual-key codes, so ctrl(u'O')
// is 0x404F.
constexpr TShortCut ctrl(char16_t letter)
{
    return TShortCut(scCtrl | letter);
}

// Declaration order; the stored text relies on it.
constexpr TShortCutDef kDefs[TShortCutList::kCount] = {
    {u"MainButton", u"抽奖按钮", kSpace},
    {u"OpenTask", u"打开当前抽奖任务", ctrl(u'O')},
    {u"NewTask", u"重新开始抽奖任务", ctrl(u'N')},
    {u"CloseTask", u"关闭抽奖任务", kEsc},
    {u"AddedLottery", u"补抽中奖名额", ctrl(u'A')},
    {u"AddTempPrize", u"增加临时奖项", ctrl(u'T')},
    {u"UndoWinners", u"撤消最后一轮抽奖", ctrl(u'U')},
    {u"ShowWinners", u"显示中奖名单", ctrl(u'W')},
    {u"PauseWinners", u"暂停中奖名单", kSpace},
    {u"CloseWinners", u"关闭中奖名单", kEsc},
    {u"PrintWinners", u"打印中奖名单", ctrl(u'P')},
    {u"Setup", u"系统选项设置", ctrl(u'X')},
    {u"UserListEdit", u"抽奖名单管理", ctrl(u'C')},
    {u"WinningListEdit", u"中奖名单管理", ctrl(u'Z')},
    {u"Minimizate", u"最小化抽奖系统", ctrl(u'H')},
    {u"CloseSoft", u"退出抽奖系统", ctrl(u'Q')},
    {u"LockScreen", u"锁定屏幕", ctrl(u'L')},
    {u"ShowPlayer", u"显示音响控制器", scCtrl | kPageUp},
    {u"MusicOpen", u"打开音乐文件", scCtrl | kInsert},
    {u"MusicPlayPause", u"音乐播放/暂停切换", scCtrl | kHome},
    {u"MusicStop", u"停止播放音乐", scCtrl | kEnd},
    {u"IncVolume", u"增大音量", scCtrl | kUp},
    {u"DecVolume", u"减小音量", scCtrl | kDown},
    {u"Mute", u"静音开关", ctrl(u'S')},
    {u"WindowMode", u"全屏/窗口模式切换", scCtrl | kEnter},
    {u"PrevPrize", u"转到上一奖项", scCtrl | kLeft},
    {u"NextPrize", u"转到下一奖项", scCtrl | kRight},
    {u"ChoicePrize", u"转到指定奖项", ctrl(u'G')},
};

// Accepts only ASCII hexadecimal digits. Every group toUInt reads is then exactly four digits and
// fits 16 bits, at most 0xFFFF.
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

TShortCutList::TShortCutList(QObject* parent)
    : QObject(parent)
{
    // Every key starts from its default in kDefs.
    for (int i = 0; i < kCount; ++i) {
        m_keys[i] = kDefs[i].key;
    }
}

// Copies only the keys; the parent and other object state stay as they are.
void TShortCutList::Assign(const TShortCutList& source)
{
    m_keys = source.m_keys;
}

QString TShortCutList::toText() const
{
    QString text;
    text.reserve(kTextLength);
    for (TShortCut key : m_keys) {
        // Each key is padded to four digits: 0x20 gives "0020", and scCtrl | 'O' gives "404F".
        text += QStringLiteral("%1").arg(key, 4, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

bool TShortCutList::fromText(QStringView text, QString* error)
{
    // Text of any other length returns true and leaves the current keys unchanged.
    if (text.size() != kTextLength) {
        return true;
    }
    // All groups are checked before any key changes, so a damaged setting
    // never leaves a half-replaced table.
    std::array<TShortCut, kCount> keys;
    for (int i = 0; i < kCount; ++i) {
        // Group i starts at character 4 * i, in the order toText writes.
        const QStringView group = text.mid(4 * i, 4);
        bool valid = std::all_of(group.begin(), group.end(), isHexDigit);
        if (valid) {
            keys[i] = TShortCut(group.toUInt(&valid, 16));
        }
        // The first bad group stops the read. "00G0", for example, fails the digit check, and the
        // message names that key's caption.
        if (!valid) {
            if (error) {
                *error =
                    QStringLiteral("快捷键设置有误：“%1”的值“%2”不是有效的十六进制数。").arg(kDefs[i].caption, group);
            }
            return false;
        }
    }
    m_keys = keys;
    return true;
}

TShortCut TShortCutList::value(int index) const
{
    return index >= 0 && index < kCount ? m_keys[index] : TShortCut(0);
}

void TShortCutList::setValue(int index, TShortCut key)
{
    if (index >= 0 && index < kCount) {
        m_keys[index] = key;
    }
}

// Linear, case-sensitive search through the names in kDefs.
int TShortCutList::indexOf(QStringView propertyName)
{
    for (int i = 0; i < kCount; ++i) {
        if (kDefs[i].name == propertyName) {
            return i;
        }
    }
    return -1;
}

QString TShortCutList::propertyName(int index)
{
    return index >= 0 && index < kCount ? kDefs[index].name.toString() : QString();
}

QString TShortCutList::caption(int index)
{
    return index >= 0 && index < kCount ? kDefs[index].caption.toString() : QString();
}

// An unknown name gives -1 from indexOf, and caption(int) answers that with an empty string.
QString TShortCutList::caption(QStringView propertyName)
{
    return caption(indexOf(propertyName));
}

// Reads the default from kDefs, whatever the current keys are.
TShortCut TShortCutList::defaultValue(int index)
{
    return index >= 0 && index < kCount ? kDefs[index].key : TShortCut(0);
}
