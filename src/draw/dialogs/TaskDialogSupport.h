// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"
#include "core/ui/TMessageHooks.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QDialog;
class QPushButton;
class QWidget;

// What the three task dialogs share: their look, their buttons and the prize
// entries of their drop-down lists.
namespace TaskDialogSupport {

// "宋体" 12 px for the dialog and everything in it.
void ApplyDialogFont(QDialog* dialog);
// Makes the laid-out dialog keep the size its contents ask for.
void FixDialogSize(QDialog* dialog);

// One entry per prize in list order: the title, with " (已完成)" once the
// prize has drawn all its winners. Invalidated winners (per prize index) do
// not count as drawn: a finished prize with invalidated places reads
// " (缺1名，2/3，作废1)", and a finished one with some " (已完成，3/3，作废1)".
QStringList PrizeItems(const TPrizes& prizes, const QHash<int, int>& invalidByPrize = {});
// The state after a finished prize's title: "已完成" or "缺1名", with the
// drawn counts when winners were invalidated ("缺1名，2/3，作废1").
QString FinishedPrizeState(const TPrize& prize, int invalid);

// The least width of the task dialogs' buttons.
constexpr int kButtonWidth = 80;
// "确定(&O)" as BitBtn1 and "取消(&C)" as BitBtn2, accepting and rejecting.
std::pair<QPushButton*, QPushButton*> MakeOkCancel(QDialog* dialog);

// The shared warning box over the dialog.
TShowMessage WarningBox(QWidget* parent);

} // namespace TaskDialogSupport
