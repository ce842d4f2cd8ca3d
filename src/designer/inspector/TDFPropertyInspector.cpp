// SPDX-License-Identifier: GPL-3.0-or-later
#include "TDFPropertyInspector.h"

#include "TPropertyDelegate.h"
#include "TPropertyModel.h"
#include "TfrmDFColorItemsEditorDlg.h"
#include "TfrmDFFontEffectEditDlg.h"
#include "TfrmStringsEditorDlg.h"
#include "core/ui/TSharedDialogs.h"
#include "render/ChosenFont.h"
#include "render/TAFont.h"
#include "render/ui/TAEffectText.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QTimer>

// The model and the delegate are children of the view, so they are deleted with it. The model's
// two signals are forwarded unchanged as the grid's own, so listeners connect to the grid only.
TDFPropertyInspector::TDFPropertyInspector(QWidget* parent)
    : QTreeView(parent)
    , m_model(new TPropertyModel(this))
    , m_delegate(new TPropertyDelegate(this))
{
    setObjectName(QStringLiteral("PropertyInspector"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    // Set only after the model is in place, so the header already has the caption column to
    // resize.
    SetSplitter(kDefaultSplitter);

    connect(m_model, &TPropertyModel::BeforePropertyEdit, this, &TDFPropertyInspector::BeforePropertyEdit);
    connect(m_model, &TPropertyModel::PropertyEdited, this, &TDFPropertyInspector::PropertyEdited);
    // The index is made persistent because the model can be reset before the timer fires, for
    // example when an inspected element is deleted. A reset leaves the persistent index invalid,
    // and the dialog is then not opened.
    connect(m_delegate, &TPropertyDelegate::DialogRequested, this, [this](const QModelIndex& index) {
        // Leave the in-place editor before the dialog changes the value.
        QPersistentModelIndex at(index);
        QTimer::singleShot(0, this, [this, at]() {
            if (at.isValid()) {
                OpenDialog(at);
            }
        });
    });
    // The reason is captured by value because the lambda runs after the delegate's commit has
    // returned.
    connect(m_delegate, &TPropertyDelegate::ValueRejected, this, [this](const QString& reason) {
        // Shown once the editor has closed, not from inside its commit.
        QTimer::singleShot(0, this, [this, reason]() { showRejection(reason); });
    });
}

void TDFPropertyInspector::SetObjects(const QList<QObject*>& objects)
{
    m_model->SetObjects(objects);
}

void TDFPropertyInspector::RefreshValues()
{
    m_model->Refresh();
}

// The splitter is the width of column 0, the captions. The value column fills the rest because the
// last section stretches.
int TDFPropertyInspector::Splitter() const
{
    return header()->sectionSize(0);
}

void TDFPropertyInspector::SetSplitter(int width)
{
    header()->resizeSection(0, width);
}

// Every edit request is redirected to column 1 of the clicked row. Only a double click on a dialog
// kind opens the dialog. A key press on such a row still goes to the in-place editor, where the
// delegate shows the "..." button.
bool TDFPropertyInspector::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid()) {
        return QTreeView::edit(index, trigger, event);
    }
    // Whichever column was clicked, the value is what gets edited.
    const QModelIndex value = index.siblingAtColumn(1);
    if (trigger == DoubleClicked && TPropertyModel::HasDialog(m_model->kind(value))) {
        OpenDialog(value);
        return true; // handled: no expanding, no in-place editor
    }
    return QTreeView::edit(value, trigger, event);
}

// Rows of kinds without a dialog (integers, enumerations, Booleans, sets and the like) return
// false. So does any row once no inspected object remains.
bool TDFPropertyInspector::OpenDialog(const QModelIndex& index)
{
    const QModelIndex value = index.siblingAtColumn(1);
    if (m_model->Objects().isEmpty()) {
        return false;
    }
    switch (m_model->kind(value)) {
    case TPropertyKind::pkCaption:
        return editCaption(value);
    case TPropertyKind::pkFileName:
        return editFileName(value);
    case TPropertyKind::pkFont:
        return editFont(value);
    case TPropertyKind::pkEffect:
        return editEffect(value);
    case TPropertyKind::pkColorItems:
        return editColorItems(value);
    case TPropertyKind::pkColor:
        return editColor(value);
    default:
        return false;
    }
}

bool TDFPropertyInspector::editCaption(const QModelIndex& index)
{
    // The dialog is modal, and the value is written only on Accept. setValue also returns true
    // when the text was accepted unchanged.
    TfrmStringsEditorDlg dialog(window());
    dialog.SetText(m_model->value(index).toString());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    return m_model->setValue(index, dialog.Text());
}

bool TDFPropertyInspector::editFileName(const QModelIndex& index)
{
    const QString current = m_model->value(index).toString();
    // The file dialog starts in the folder of the current picture, or in its default place when
    // the property is empty.
    const QString chosen = TSharedDialogs::OpenPictureFile(
        QStringLiteral("选择图片文件"), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(), window());
    if (chosen.isEmpty()) {
        return false;
    }
    return m_model->setValue(index, chosen);
}

bool TDFPropertyInspector::editFont(const QModelIndex& index)
{
    // The font is read from the first inspected object. The result is written to every object
    // through setValue.
    TFont font = m_model->value(index).value<TFont>();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, TAFont::toQFont(font), window(), QStringLiteral("字体"));
    if (!ok) {
        return false;
    }
    TakeChosenFont(chosen, font);
    return m_model->setValue(index, QVariant::fromValue(font));
}

bool TDFPropertyInspector::editEffect(const QModelIndex& index)
{
    // The effect goes with the text's font: only a text element has both.
    const auto* text = qobject_cast<const TAEffectText*>(m_model->Objects().first());
    // Only the first object is checked. The row must also be the top-level "Effect", so an effect
    // nested under another property is refused with a message.
    if (!text || m_model->propertyPath(index) != "Effect") {
        showRejection(QStringLiteral("只有文字元件的字体特效可以在这里设置。"));
        return false;
    }
    TfrmDFFontEffectEditDlg dialog(window());
    dialog.SetFontAndEffect(text->textFont(), text->effect());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Font and effect are written together with plain setProperty calls. This skips setValue's
    // no-change test, so an accepted dialog always counts as an edit.
    m_model->setObjectProperties(
        {{"Font", QVariant::fromValue(dialog.Font())}, {"Effect", QVariant::fromValue(dialog.Effect())}});
    return true;
}

bool TDFPropertyInspector::editColorItems(const QModelIndex& index)
{
    TfrmDFColorItemsEditorDlg dialog(window());
    dialog.SetItems(m_model->value(index).value<TColorItems>());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    return m_model->setValue(index, QVariant::fromValue(dialog.Items()));
}

bool TDFPropertyInspector::editColor(const QModelIndex& index)
{
    // A TColor keeps red in the low byte: 0x0000FF gives QColor(255, 0, 0), and 0xFF0000 gives
    // blue. A high flag byte is dropped here.
    const TColor current = TColor(m_model->value(index).toLongLong());
    const QColor picked = QColorDialog::getColor(QColor(current & 0xFF, (current >> 8) & 0xFF, (current >> 16) & 0xFF),
                                                 window(), QStringLiteral("颜色"));
    if (!picked.isValid()) {
        return false;
    }
    // The picked colour is packed back the same way, so pure green becomes 0x00FF00. The high byte
    // is always zero, so picking turns a system colour into a plain RGB value.
    return m_model->setValue(index, TColor(picked.red() | (picked.green() << 8) | (picked.blue() << 16)));
}

// The warning is parented to the top-level window, so it stays over the designer.
void TDFPropertyInspector::showRejection(const QString& reason)
{
    TSharedDialogs::ShowMsg(reason, QMessageBox::Warning, window());
}
