// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPropertyDelegate.h"

#include "InspectorTables.h"
#include "TPropertyModel.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {

// A 14×14 icon with a grey-edged rectangle of the colour. The rectangle goes to 13 so that the
// one-pixel pen stays inside the pixmap.
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.setBrush(color);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

// Yields null when the index belongs to another model. Each delegate method then does nothing.
const TPropertyModel* propertyModel(const QModelIndex& index)
{
    return qobject_cast<const TPropertyModel*>(index.model());
}

// The editor's own field (line, list or spin box) inside its frame.
QWidget* field(QWidget* editor)
{
    // An editor holds exactly one widget named "field". The "..." button has its own name, so it
    // is never returned here.
    if (auto* box = editor->findChild<QComboBox*>(QStringLiteral("field"))) {
        return box;
    }
    if (auto* line = editor->findChild<QLineEdit*>(QStringLiteral("field"))) {
        return line;
    }
    return editor->findChild<QSpinBox*>(QStringLiteral("field"));
}

} // namespace

TPropertyDelegate::TPropertyDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Returns null for an index of a foreign model, so the view then opens no editor.
QWidget* TPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const TPropertyModel* model = propertyModel(index);
    if (!model) {
        return nullptr;
    }
    const TPropertyKind kind = model->kind(index);

    // Every editor is a frame holding the field and, for dialog rows, the
    // "..." button, so the grid handles them all alike.
    auto* frame = new QWidget(parent);
    frame->setAutoFillBackground(true);
    frame->setObjectName(QStringLiteral("propertyEditor"));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* editor = nullptr;
    switch (kind) {
    case TPropertyKind::pkInteger: {
        auto* spin = new QSpinBox(frame);
        // QSpinBox works in int, so the 64-bit range is clamped. A UInt row (0..4294967295) offers
        // 0..2147483647, and a Short row keeps -32768..32767.
        const auto [low, high] = model->integerRange(index);
        spin->setRange(int(std::max<qint64>(low, std::numeric_limits<int>::min())),
                       int(std::min<qint64>(high, std::numeric_limits<int>::max())));
        spin->setFrame(false);
        editor = spin;
        break;
    }
    case TPropertyKind::pkBoolean:
    case TPropertyKind::pkSetElement:
    case TPropertyKind::pkEnum:
    case TPropertyKind::pkCharset: {
        auto* box = new QComboBox(frame);
        // The list holds the shown names from the model, for example the Chinese names of True and
        // False. setValueText maps them back to identifiers.
        box->addItems(model->pickList(index));
        box->setFrame(false);
        editor = box;
        break;
    }
    case TPropertyKind::pkColor: {
        auto* box = new QComboBox(frame);
        // Editable so that colour texts which are not in the list ("#RRGGBB", "$00BBGGRR",
        // decimal) can be typed. NoInsert keeps typed text out of the list.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const InspectorTables::TValueName& name : InspectorTables::ValueNames("TColor")) {
            TColor color = 0;
            // Each table identifier is parsed only to paint its swatch. If parsing fails, the
            // colour stays 0 and the swatch is black.
            InspectorTables::ParseColor(name.identifier, &color);
            box->addItem(swatch(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF)), name.shown);
        }
        box->setFrame(false);
        editor = box;
        break;
    }
    case TPropertyKind::pkFontName: {
        auto* box = new QComboBox(frame);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // These are the families installed on this machine. An editable box also accepts a name
        // that is not among them.
        box->addItems(QFontDatabase::families());
        box->setFrame(false);
        editor = box;
        break;
    }
    default: {
        auto* line = new QLineEdit(frame);
        line->setFrame(false);
        // Objects are edited in their dialog only.
        line->setReadOnly(kind == TPropertyKind::pkFont || kind == TPropertyKind::pkEffect
                          || kind == TPropertyKind::pkColorItems);
        editor = line;
        break;
    }
    }
    // This name is how field(), setEditorData and EditorText find the widget again.
    editor->setObjectName(QStringLiteral("field"));
    layout->addWidget(editor, 1);
    // Focus given to the frame, as the view does when it opens the editor, lands in the field.
    frame->setFocusProxy(editor);

    if (TPropertyModel::HasDialog(kind)) {
        auto* button = new QToolButton(frame);
        button->setObjectName(QStringLiteral("btEllipsis"));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("打开编辑对话框"));
        // With NoFocus, pressing the button leaves keyboard focus on the field.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        // The button's lambda outlives this call, so it holds a persistent index. The index is
        // checked before the signal is emitted.
        const QPersistentModelIndex persistent(index);
        connect(button, &QToolButton::clicked, this, [this, persistent]() {
            if (persistent.isValid()) {
                Q_EMIT DialogRequested(persistent);
            }
        });
    }
    return frame;
}

// When the inspected objects differ, the shown text is empty. The editor then starts empty or with
// nothing selected.
void TPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const TPropertyModel* model = propertyModel(index);
    QWidget* inner = field(editor);
    if (!model || !inner) {
        return;
    }
    const QString shown = index.data(Qt::DisplayRole).toString();
    if (auto* spin = qobject_cast<QSpinBox*>(inner)) {
        spin->setValue(int(model->value(index).toLongLong()));
    } else if (auto* box = qobject_cast<QComboBox*>(inner)) {
        // In a fixed list, a text that is not found gives -1, which clears the selection. An
        // editable box keeps the typed text even when it is not in the list.
        const int at = box->findText(shown);
        if (box->isEditable()) {
            box->setEditText(shown);
            if (at >= 0) {
                box->setCurrentIndex(at);
            }
        } else {
            box->setCurrentIndex(at);
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(inner)) {
        // A caption keeps its line breaks; the line shows the raw text.
        const TPropertyKind kind = model->kind(index);
        line->setText(kind == TPropertyKind::pkCaption || kind == TPropertyKind::pkFileName
                              || kind == TPropertyKind::pkString
                          ? model->value(index).toString()
                          : shown);
    }
}

// Spin boxes give their number as decimal text, so every kind goes through the same text parsing
// in setValueText.
QString TPropertyDelegate::EditorText(const QWidget* editor)
{
    QWidget* inner = field(const_cast<QWidget*>(editor));
    if (auto* spin = qobject_cast<QSpinBox*>(inner)) {
        return QString::number(spin->value());
    }
    if (auto* box = qobject_cast<QComboBox*>(inner)) {
        return box->currentText();
    }
    if (auto* line = qobject_cast<QLineEdit*>(inner)) {
        return line->text();
    }
    return {};
}

// Edits are parsed from text by the model, not passed as typed values. The model checks ranges and
// maps shown names back to identifiers.
void TPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* properties = qobject_cast<TPropertyModel*>(model);
    if (!properties) {
        return;
    }
    const TPropertyKind kind = properties->kind(index);
    // These rows are read-only lines; their values change only in their dialogs.
    if (kind == TPropertyKind::pkFont || kind == TPropertyKind::pkEffect || kind == TPropertyKind::pkColorItems) {
        return;
    }
    // Leaving an editor untouched is no edit, also on a row whose objects
    // differ (it shows nothing and nothing was chosen).
    const QString text = EditorText(editor);
    if (text == index.data(Qt::DisplayRole).toString()) {
        return;
    }
    QString error;
    // A false result with an empty error, such as an invalid row, is dropped silently.
    if (!properties->setValueText(index, text, &error) && !error.isEmpty()) {
        Q_EMIT ValueRejected(error);
    }
}

void TPropertyDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The note follows the value on screen; editors and edits see the value only.
    if (const QString note = index.data(TPropertyModel::kNoteRole).toString(); !note.isEmpty()) {
        // For example, a Font.Color row whose gradient is active shows its colour name followed by
        // the note.
        option->text += note;
    }
}

void TPropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const
{
    // The frame covers the whole value cell, so the field and the "..." button fill it edge to
    // edge.
    editor->setGeometry(option.rect);
}

QSize TPropertyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Room for the in-place editors.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
    return size;
}
