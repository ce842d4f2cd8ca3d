// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/SignInRules.h"

namespace SignInRules {

// NFKC runs before trimming, so full-width forms become ASCII first; for example, "ＡＢ１" becomes
// "AB1". The ideographic space also turns into a plain space that trimmed() then removes. Only
// characters below 0x80 are lower-cased, so "AB1" becomes "ab1" while non-ASCII letters keep their
// case.
QString Normalize(const QString& text)
{
    QString s = text.normalized(QString::NormalizationForm_KC).trimmed();
    for (QChar& c : s) {
        if (c.unicode() < 0x80) {
            c = c.toLower();
        }
    }
    return s;
}

// The input must already be normalised; a full-width "１２３４" only passes after Normalize. Both the
// length and the range are checked: "12345" and "12a4" both fail.
bool IsPhoneCode(const QString& normalizedCode)
{
    if (normalizedCode.size() != 4) {
        return false;
    }
    for (QChar c : normalizedCode) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

QString ModeCaption(TSignInMode mode)
{
    switch (mode) {
    case TSignInMode::smName:
        return QStringLiteral("姓名");
    case TSignInMode::smPhone:
        return QStringLiteral("姓名+手机后四位");
    case TSignInMode::smOpen:
        return QStringLiteral("开放报名");
    }
    return {};
}

QString ModeKey(TSignInMode mode)
{
    switch (mode) {
    case TSignInMode::smName:
        return QStringLiteral("name");
    case TSignInMode::smPhone:
        return QStringLiteral("phone");
    case TSignInMode::smOpen:
        return QStringLiteral("open");
    }
    return {};
}

// Keys are matched exactly and case-sensitively against ModeKey, so "Phone" is rejected. *mode is
// written only when a key matches, so on failure the caller's value stays as it was.
bool ModeFromKey(const QString& key, TSignInMode* mode)
{
    for (TSignInMode m : {TSignInMode::smName, TSignInMode::smPhone, TSignInMode::smOpen}) {
        if (key == ModeKey(m)) {
            *mode = m;
            return true;
        }
    }
    return false;
}

// Each outcome has one fixed text. The empty string at the end is returned only for a value
// outside the enum.
QString Message(TSignInOutcome outcome)
{
    switch (outcome) {
    case TSignInOutcome::soSignedIn:
        return QStringLiteral("签到成功，祝您好运！");
    case TSignInOutcome::soAlready:
        return QStringLiteral("您已签到");
    case TSignInOutcome::soNotFound:
        return QStringLiteral("名单中没有找到您，请联系工作人员");
    case TSignInOutcome::soAmbiguous:
        return QStringLiteral("名单中有同名人员，请联系工作人员");
    case TSignInOutcome::soNameTaken:
        return QStringLiteral("这个姓名已在其他名单中，请联系工作人员");
    case TSignInOutcome::soNoName:
        return QStringLiteral("请输入姓名");
    case TSignInOutcome::soBadCode:
        return QStringLiteral("请输入手机号码的后四位数字");
    case TSignInOutcome::soTooLong:
        return QStringLiteral("输入的内容太长");
    case TSignInOutcome::soTooMany:
        return QStringLiteral("请求过于频繁，请稍后再试");
    case TSignInOutcome::soFailed:
        return QStringLiteral("签到暂时无法保存，请稍后再试或联系工作人员");
    }
    return {};
}

// Characters are replaced one at a time, so an input "&amp;" becomes "&amp;amp;" and is shown
// literally. The reserve covers the unchanged case; the string grows whenever an entity is longer
// than its character.
QString HtmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace SignInRules
