// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TOptionsControls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

namespace OptionsControls {

// Each helper creates a widget owned by parent and sets an object name, by which the page's
// controls can be found.
QSpinBox* spin(int low, int high, const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setObjectName(name);
    return box;
}

QComboBox* combo(const QStringList& items, const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setObjectName(name);
    return box;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* check(const QString& text, const QString& name, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QHBoxLayout* controlRow(QWidget* parent, std::initializer_list<std::variant<QWidget*, QString>> parts)
{
    auto* row = new QHBoxLayout;
    for (const auto& part : parts) {
        // A QString part becomes a label owned by parent, and a widget part is added as it is. The
        // returned layout has no parent until the caller adds it somewhere.
        if (const auto* text = std::get_if<QString>(&part)) {
            row->addWidget(new QLabel(*text, parent));
        } else {
            row->addWidget(std::get<QWidget*>(part));
        }
    }
    row->addStretch(1);
    return row;
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

QColor toQColor(int colour)
{
    // The low byte is red and the third byte is blue, and the top byte is ignored. For example,
    // 0x0000FF is red and 0xFF0000 is blue.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int fromQColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void showColour(QPushButton* button, int colour)
{
    // The colour is kept in the dynamic property "colour", which colourOf reads back. A button
    // never passed through here reads as 0.
    button->setProperty("colour", colour);
    QPixmap swatch(28, 14);
    swatch.fill(toQColor(colour));
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

int colourOf(const QPushButton* button)
{
    return button->property("colour").toInt();
}

void chooseColour(QPushButton* button, QWidget* parent)
{
    const QColor c = QColorDialog::getColor(toQColor(colourOf(button)), parent, QStringLiteral("颜色"));
    // getColor returns an invalid colour on Cancel, so the button keeps its old value.
    if (c.isValid()) {
        showColour(button, fromQColor(c));
    }
}

QSize previewRoom(const QLabel* preview, const QSize& margin)
{
    // The label is expected to be a QScrollArea's widget, which makes its parent the viewport and
    // the viewport's parent the scroll area. Anything else falls back to 300x100.
    const auto* scroll = qobject_cast<QScrollArea*>(preview->parentWidget()->parentWidget());
    return scroll ? scroll->viewport()->size() - margin : QSize(300, 100);
}

QPixmap previewCanvas(const QPixmap& sceneShot, const QSize& size)
{
    QPixmap pm(size);
    // The canvas starts dark red, and any scene shot is stretched over the whole canvas without
    // keeping its aspect ratio.
    pm.fill(QColor(0x80, 0, 0));
    if (!sceneShot.isNull()) {
        QPainter bg(&pm);
        bg.drawPixmap(pm.rect(), sceneShot, QRect(QPoint(0, 0), sceneShot.size()));
    }
    return pm;
}

} // namespace OptionsControls
