// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/TDrawState.h"

#include <QString>

struct TCurrentPrize;
struct TPrize;

// The texts the draw window shows, as pure functions of the task's state,
// the current prize's figures and the settings that shape them. The draw
// task passes them to its view; nothing here reads a file or a setting.
namespace DrawCaptions {

// The neutral wording ("抽取" for "抽奖", "项目" for "奖项", ...) when on.
QString ApplyWording(const QString& text, bool neutral);

// The title over the list: "正在抽取一等奖 (2/5)", "一等奖(已抽完)", and
// in a supplementary draw "正在补抽...". titleFormat is the setting's
// value: 0 prefix and rounds, 1 prefix only, 2 rounds only, 3 the name only.
QString Title(const TCurrentPrize& prize, bool added, int titleFormat);

// "一等奖中奖名额5名 已抽取2名 还剩3名", or the supplementary form.
QString PrizeTips(const TCurrentPrize& prize, bool added, bool neutral);

// What the operator does next in that state; keyText names the main key.
QString OperatTips(TDrawState state, const TCurrentPrize& prize, const QString& keyText, bool neutral);

// The main button's caption in that state.
QString MainButton(TDrawState state, bool neutral);

// The prize's gift under its picture: "奖品:" and the name, or the name
// alone when brief; empty without a name.
QString PrizeName(const TPrize& prize, bool brief);

// The tips while a large round is being saved, and the message after a
// round that could not be saved (state: the one whose button retries).
QString SavingTips();
QString SavingButton();
QString RoundNotSaved(TDrawState state, const QString& reason);

// The list's one line when the prize's pool is empty.
QString EmptyPool(bool signedInOnly);

} // namespace DrawCaptions
