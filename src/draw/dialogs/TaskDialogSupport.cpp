// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskDialogSupport.h"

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
    if (QLayout* layout = dialog->layout()) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    dialog->setSizeGripEnabled(false);
}

QStringList PrizeItems(const TPrizes& prizes)
{
    QStringList items;
    items.reserve(prizes.size());
    for (const TPrize& prize : prizes) {
        items << (prize.Accumul >= prize.Total ? prize.Prize + QStringLiteral(" (已完成)") : prize.Prize);
    }
    return items;
}

QPushButton* MakeButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setMinimumWidth(80);
    return button;
}

TMessageFunc WarningBox(QWidget* parent)
{
    return [parent](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, parent); };
}

} // namespace TaskDialogSupport
