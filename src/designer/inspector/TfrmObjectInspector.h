// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

class QObject;

// The tool window "编辑元件属性": a grid of the selected elements'
// properties, each edited in place by an editor fitting its type.
class TfrmObjectInspector : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmObjectInspector(QWidget* parent = nullptr);
    ~TfrmObjectInspector() override;

    // The designer's selection. An empty list clears the grid; with several
    // objects only the properties they all have are shown.
    void SetObjects(const QList<QObject*>& objects);

    // Reads every shown value again, e.g. after the designer moved or
    // resized elements.
    void RefreshValues();

Q_SIGNALS:
    // Emitted just before an edit is applied to the objects.
    void BeforePropertyEdit();
    // Emitted after an edit was applied, once per object changed.
    void PropertyEdited(QObject* object, const QByteArray& propertyName);
};
