// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TextTypes.h"

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <variant>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// The small pieces the pages of "系统选项设置" are built from.
namespace OptionsControls {

// Font working copies and their rows: rolling texts, winner entries, winner title.
constexpr int kTextFont = 0;
constexpr int kListFont = 1;
constexpr int kTitleFont = 2;

QSpinBox* spin(int low, int high, const QString& name, QWidget* parent);
QComboBox* combo(const QStringList& items, const QString& name, QWidget* parent);
QPushButton* button(const QString& text, const QString& name, QWidget* parent);
QCheckBox* check(const QString& text, const QString& name, QWidget* parent);

// A row of controls, each text between them becoming a label, closed by a stretch.
QHBoxLayout* controlRow(QWidget* parent, std::initializer_list<std::variant<QWidget*, QString>> parts);

QString quoted(const QString& text);

// Colours are stored as 0x00BBGGRR.
QColor toQColor(int colour);
int fromQColor(const QColor& c);

// A colour button shows its colour as a swatch and keeps it as a property.
void showColour(QPushButton* button, int colour);
int colourOf(const QPushButton* button);
// Asks for a colour; the button keeps the old one on Cancel.
void chooseColour(QPushButton* button, QWidget* parent);

// The room a preview label has in its scroll area, less a margin.
QSize previewRoom(const QLabel* preview, const QSize& margin);

// The scene as the audience sees it, or the draw screen's maroon before it
// has been drawn, as the background of a preview of size.
QPixmap previewCanvas(const QPixmap& sceneShot, const QSize& size);

} // namespace OptionsControls
