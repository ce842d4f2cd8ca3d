// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class TPropertyModel;

// The in-place editors of the property grid, one per property kind: a spin
// box for integers, drop-down lists of the shown names for Booleans,
// enumerations and charsets, an editable colour list with swatches, the
// installed font families for font names, a line for texts, and a "..."
// button on every row a dialog edits.
class TPropertyDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TPropertyDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What a row shows: its value, then the model's note (public: tests read it).
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

    // The text an editor holds now (tests and the grid read it).
    static QString EditorText(const QWidget* editor);

Q_SIGNALS:
    // The row's "..." button was pressed.
    void DialogRequested(const QModelIndex& index) const;
    // A typed value was refused; the reason is for the user.
    void ValueRejected(const QString& reason) const;
};
