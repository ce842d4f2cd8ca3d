// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmObjectInspector.h"

#include "TDFPropertyInspector.h"
#include "TPropertyModel.h"
#include "render/ui/TACustomImage.h"
#include "render/ui/TAGraphicControl.h"
#include "render/ui/TATextControl.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The window is a Qt::Tool. Edits made in the property grid are passed outward as signals, and a
// choice in the element list becomes the grid's single object and is announced through
// ElementChosen.
TfrmObjectInspector::TfrmObjectInspector(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmObjectInspector"));
    setWindowTitle(QStringLiteral("编辑元件属性"));
    setMinimumWidth(kMinimumWidth);

    auto* label = new QLabel(QStringLiteral("编辑元件："), this);
    m_elements = new QComboBox(this);
    m_elements->setObjectName(QStringLiteral("cbComponents"));
    m_elements->setMaxVisibleItems(15);
    m_elements->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_elements->setMinimumContentsLength(8);
    label->setBuddy(m_elements);
    m_inspector = new TDFPropertyInspector(this);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_elements, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_inspector, 1);
    resize(320, 560);

    connect(m_inspector, &TDFPropertyInspector::BeforePropertyEdit, this, &TfrmObjectInspector::BeforePropertyEdit);
    connect(m_inspector, &TDFPropertyInspector::PropertyEdited, this, [this](QObject* object, const QByteArray& name) {
        Q_EMIT PropertyEdited(object, name);
        // A new caption or picture changes the element's entry.
        if (name == "Caption" || name == "PictureName") {
            const int at = m_elements->currentIndex();
            rebuildList();
            const QSignalBlocker blocker(m_elements);
            m_elements->setCurrentIndex(at);
        }
    });
    connect(m_elements, &QComboBox::activated, this, [this](int entry) {
        // The handler returns when the index is out of range, or when the QPointer has gone null
        // because the component was deleted.
        QObject* chosen = entry >= 0 && entry < m_components.size() ? m_components.at(entry).data() : nullptr;
        if (!chosen) {
            return;
        }
        m_inspector->SetObjects({chosen});
        Q_EMIT ElementChosen(chosen);
    });
}

TfrmObjectInspector::~TfrmObjectInspector() = default;

// A non-graphic object gives its objectName, and a system element gives "[系统]" plus cName. Any
// other element gives "[自定" plus cName plus "]", followed by its caption, or else its picture's
// file name without directories (img/a.png gives a.png), or else its objectName in parentheses.
QString TfrmObjectInspector::ComponentEntry(const QObject* component, bool systemElement)
{
    const auto* element = qobject_cast<const TAGraphicControl*>(component);
    if (!element) {
        return component ? component->objectName() : QString();
    }
    if (systemElement) {
        return QStringLiteral("[系统]") + element->cName();
    }
    QString entry = QStringLiteral("[自定") + element->cName() + u']';
    if (const auto* text = qobject_cast<const TATextControl*>(element); text && !text->caption().isEmpty()) {
        return entry + text->caption();
    }
    if (const auto* image = qobject_cast<const TACustomImage*>(element); image && !image->pictureName().isEmpty()) {
        return entry + QFileInfo(image->pictureName()).fileName();
    }
    return entry + u'(' + element->objectName() + u')';
}

void TfrmObjectInspector::SetComponents(const QList<QObject*>& components, const QList<QObject*>& systemElements)
{
    // Components are kept as QPointer, so one deleted later reads as null instead of dangling.
    // After the rebuild, the entry of whatever the grid currently shows is selected again.
    m_components.clear();
    for (QObject* component : components) {
        m_components.append(component);
    }
    m_systemElements.clear();
    for (QObject* element : systemElements) {
        m_systemElements.append(element);
    }
    rebuildList();
    selectEntry(m_inspector->propertyModel()->Objects());
}

void TfrmObjectInspector::rebuildList()
{
    const QSignalBlocker blocker(m_elements);
    m_elements->clear();
    for (const QPointer<QObject>& component : std::as_const(m_components)) {
        // A null pointer is never counted as a system element, and ComponentEntry gives an empty
        // entry for it.
        const bool system = component && m_systemElements.contains(component);
        // A caption of several lines shows as one.
        QString entry = ComponentEntry(component.data(), system);
        // "\r\n" is replaced first so that it becomes a single space rather than two.
        entry.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
        m_elements->addItem(entry);
    }
    m_elements->setCurrentIndex(-1);
}

void TfrmObjectInspector::selectEntry(const QList<QObject*>& selection)
{
    const QSignalBlocker blocker(m_elements);
    int entry = -1;
    // Only a selection of exactly one object can match an entry; an empty or multiple selection
    // leaves the list with no entry shown.
    if (selection.size() == 1) {
        for (int i = 0; i < m_components.size(); ++i) {
            if (m_components.at(i) == selection.first()) {
                entry = i;
                break;
            }
        }
    }
    m_elements->setCurrentIndex(entry);
}

void TfrmObjectInspector::SetObjects(const QList<QObject*>& objects)
{
    m_inspector->SetObjects(objects);
    selectEntry(objects);
}

void TfrmObjectInspector::RefreshValues()
{
    m_inspector->RefreshValues();
}

void TfrmObjectInspector::ShowFor(const QList<QObject*>& selection)
{
    // Closing first and then showing and raising brings the window to the front even when it was
    // already open.
    if (isVisible()) {
        close();
    }
    rebuildList();
    SetObjects(selection);
    show();
    raise();
    if (selection.isEmpty() && m_elements->count() > 0) {
        m_elements->showPopup();
    }
}
