// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QObject;
class TDFPropertyInspector;

// The tool window "编辑元件属性": a grid of the selected elements'
// properties, each edited in place by an editor fitting its type, under the
// "编辑元件：" list of every element of the scene being designed.
class TfrmObjectInspector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 200;

    explicit TfrmObjectInspector(QWidget* parent = nullptr);
    ~TfrmObjectInspector() override;

    // The designer's selection. An empty list clears the grid; with several
    // objects only the properties they all have are shown.
    void SetObjects(const QList<QObject*>& objects);

    // Reads every shown value again, e.g. after the designer moved or
    // resized elements.
    void RefreshValues();

    // The components of the scene, in component order, for the element list;
    // systemElements are the scene's own (listed as "[系统]" + name).
    void SetComponents(const QList<QObject*>& components, const QList<QObject*>& systemElements);
    // The entry text of a component in the element list.
    static QString ComponentEntry(const QObject* component, bool systemElement);

    // Shows the window on the selection: an open window is closed first, the
    // element list is rebuilt, and with nothing selected it drops down.
    void ShowFor(const QList<QObject*>& selection);

    TDFPropertyInspector* inspector() const { return m_inspector; }
    QComboBox* elementList() const { return m_elements; }

Q_SIGNALS:
    // Emitted just before an edit is applied to the objects.
    void BeforePropertyEdit();
    // Emitted after an edit was applied, once per object changed.
    void PropertyEdited(QObject* object, const QByteArray& propertyName);
    // An entry of the element list was chosen: the designer selects it.
    void ElementChosen(QObject* element);

private:
    void rebuildList();
    void selectEntry(const QList<QObject*>& selection);

    QComboBox* m_elements = nullptr;
    TDFPropertyInspector* m_inspector = nullptr;
    QList<QPointer<QObject>> m_components;
    QList<QPointer<QObject>> m_systemElements;
};
