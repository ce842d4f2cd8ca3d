// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskDialogSupport.h"

#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"

#include <QDialog>
#include <QFont>
#include <QLayout>
#include <QPushButton>

namespace TaskDialogSupport {

void ApplyDialogFont(QDialog* dialog)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    dialog->setFont(font);
}

void FixDialogSize(QDialog* dialog)
{
    // The fixed-size constraint is set only when the dialog already has a layout, so call this
    // after the layout is built; the size grip is turned off either way.
    if (QLayout* layout = dialog->layout()) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    dialog->setSizeGripEnabled(false);
}

QString FinishedPrizeState(const TPrize& prize, int invalid)
{
    // With no invalidated winners, or a negative count, the prize reads finished and the drawn
    // counts are left out.
    if (invalid <= 0) {
        return QStringLiteral("已完成");
    }
    const int open = prize.OpenPlaces(invalid);
    // A positive open count gives "缺n名", anything else gives "已完成". The prize's drawn-count text
    // follows after a full-width comma.
    const QString state = open > 0 ? QStringLiteral("缺%1名").arg(open) : QStringLiteral("已完成");
    return state + QStringLiteral("，") + prize.DrawnCountText(invalid);
}

QStringList PrizeItems(const TPrizes& prizes, const QHash<int, int>& invalidByPrize)
{
    QStringList items;
    items.reserve(prizes.size());
    for (qsizetype i = 0; i < prizes.size(); ++i) {
        const TPrize& prize = prizes.at(i);
        // Accumul below Total means winners are still to be drawn, so the title stands alone.
        // Invalid counts are looked up by list index, and a missing index reads 0.
        if (prize.Accumul < prize.Total) {
            items << prize.Prize;
        } else {
            items << prize.Prize + QStringLiteral(" (%1)").arg(FinishedPrizeState(prize, invalidByPrize.value(int(i))));
        }
    }
    return items;
}

std::pair<QPushButton*, QPushButton*> MakeOkCancel(QDialog* dialog)
{
    // The buttons take the object names BitBtn1 and BitBtn2 and at least kButtonWidth pixels of
    // width.
    const auto [ok, cancel] =
        TDialogParts::MakeOkCancel(dialog, QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2"), kButtonWidth);
    return {ok, cancel};
}

TShowMessage WarningBox(QWidget* parent)
{
    return [parent](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, parent); };
}

} // namespace TaskDialogSupport
