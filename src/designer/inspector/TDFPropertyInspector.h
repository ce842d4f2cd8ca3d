// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

class TPropertyDelegate;
class TPropertyModel;

// The property grid: captions on the left, values on the right, nested rows
// for object-valued properties. Values are edited in place; fonts, effects,
// colour lists, captions and picture files also in their dialogs (double
// click or the row's "..." button), colours also in the colour dialog. A value set here is written to every
// inspected object.
class TDFPropertyInspector : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int kDefaultSplitter = 130;

    explicit TDFPropertyInspector(QWidget* parent = nullptr);

    using QTreeView::edit;

    TPropertyModel* propertyModel() const { return m_model; }
    TPropertyDelegate* propertyDelegate() const { return m_delegate; }

    void SetObjects(const QList<QObject*>& objects);
    void RefreshValues();

    // Width of the caption column.
    int Splitter() const;
    void SetSplitter(int width);

    // Opens the row's dialog and applies what it returns; false when the row
    // has no dialog or it was cancelled.
    bool OpenDialog(const QModelIndex& index);

Q_SIGNALS:
    void BeforePropertyEdit();
    void PropertyEdited(QObject* object, const QByteArray& propertyName);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    bool editCaption(const QModelIndex& index);
    bool editFileName(const QModelIndex& index);
    bool editFont(const QModelIndex& index);
    bool editEffect(const QModelIndex& index);
    bool editColorItems(const QModelIndex& index);
    bool editColor(const QModelIndex& index);
    void showRejection(const QString& reason);

    TPropertyModel* m_model = nullptr;
    TPropertyDelegate* m_delegate = nullptr;
};
