// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How a guest who signs in on the phone page is recognised.
enum class TSignInMode {
    smName, // "姓名": the typed name is a candidate's number/name in the list
    smPhone, // "姓名+手机后四位": and the four digits appear in that candidate's remark
    smOpen, // "开放报名": anyone; a new name is added to the list
};

// What a sign-in came to; each has one answer for the phone.
enum class TSignInOutcome {
    soSignedIn,
    soAlready,
    soNotFound,
    soAmbiguous, // more than one candidate fits what was typed
    soNameTaken, // open sign-in: the name belongs to another list
    soNoName,
    soBadCode,
    soTooLong,
    soTooMany, // rate limit
    soFailed, // the database refused; nothing was stored
};

namespace SignInRules {

// Longest name, remark and code accepted from the phone, in characters.
constexpr int kMaxName = 40;
constexpr int kMaxRemark = 60;
constexpr int kMaxCode = 8;

// The form names and candidate numbers are compared in: blanks trimmed,
// full-width letters, digits and signs made half-width (NFKC), ASCII case
// folded as the database folds numbers.
QString Normalize(const QString& text);
// A code is exactly four digits once normalised.
bool IsPhoneCode(const QString& normalizedCode);

// "姓名", "姓名+手机后四位", "开放报名".
QString ModeCaption(TSignInMode mode);
// "name", "phone", "open": the stored and command-line form.
QString ModeKey(TSignInMode mode);
bool ModeFromKey(const QString& key, TSignInMode* mode);

// The phone's answer.
QString Message(TSignInOutcome outcome);
inline bool IsSuccess(TSignInOutcome outcome)
{
    return outcome == TSignInOutcome::soSignedIn;
}

// Text made safe for HTML element content and attribute values.
QString HtmlEscape(const QString& text);

} // namespace SignInRules
