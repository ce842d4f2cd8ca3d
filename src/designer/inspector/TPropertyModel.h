// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMetaProperty>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

// How a property row shows and edits its value.
enum class TPropertyKind {
    pkInteger,
    pkString,
    pkBoolean,
    pkEnum,
    pkColor,
    pkSet,
    pkSetElement,
    pkCharset,
    pkFontName,
    pkCaption, // a string with the text editor dialog
    pkFileName, // a string with the open-file dialog
    pkFont, // nested, with the font dialog
    pkEffect, // nested, with the font-effect dialog
    pkColorItems, // the colour-items dialog
    pkObject, // nested only
};

// The rows of the object inspector: the listed properties of the inspected
// objects, read and written through their meta-objects. Object-valued
// properties (fonts, effects, laces, light styles) get child rows for their
// own listed properties, a style set one Boolean row per bit. Column 0 is
// the caption, column 1 the value; EditRole of column 1 is the typed value.
class TPropertyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kNameRole = Qt::UserRole + 2;
    // A word the grid shows beside the value (not part of it): why an edit
    // there shows no change on screen.
    static constexpr int kNoteRole = Qt::UserRole + 3;

    explicit TPropertyModel(QObject* parent = nullptr);
    ~TPropertyModel() override;

    void SetObjects(const QList<QObject*>& objects);
    QList<QObject*> Objects() const;
    // Every shown value changed (e.g. the designer moved elements).
    void Refresh();

    TPropertyKind kind(const QModelIndex& index) const;
    // Kinds whose value a dialog edits (double click or the row's "..." button).
    static bool HasDialog(TPropertyKind kind);
    // The dotted property name from the object down ("Font.Size").
    QByteArray propertyPath(const QModelIndex& index) const;
    // The row of a dotted path; invalid when it is not shown.
    QModelIndex indexOf(const QByteArray& path, int column = 1) const;
    // The smallest and largest value of an integer row.
    std::pair<qint64, qint64> integerRange(const QModelIndex& index) const;
    static std::pair<qint64, qint64> IntegerRange(const QMetaType& type);
    // Shown names offered in the row's drop-down.
    QStringList pickList(const QModelIndex& index) const;
    // The value as the first object holds it.
    QVariant value(const QModelIndex& index) const;
    // Translates a shown or typed text into the row's value and writes it to
    // every object; false with the reason when the text is no valid value.
    bool setValueText(const QModelIndex& index, const QString& text, QString* error);
    // Writes a typed value to every object.
    bool setValue(const QModelIndex& index, const QVariant& value);
    // Writes a whole property (top-level name) to every object, e.g. a font
    // and an effect replaced by a dialog; announces it as one edit.
    void setObjectProperties(const QList<QPair<QByteArray, QVariant>>& values);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads and writes a dotted property path on one object.
    static QVariant ReadPath(const QObject* object, const QList<QByteArray>& path);
    static bool WritePath(QObject* object, const QList<QByteArray>& path, const QVariant& value);

Q_SIGNALS:
    void BeforePropertyEdit();
    void PropertyEdited(QObject* object, const QByteArray& propertyName);

private:
    struct TRow;

    TRow* rowOf(const QModelIndex& index) const;
    void buildRows(TRow* parent, const QMetaObject* meta, const QList<QByteArray>& prefix);
    QString displayText(const TRow& row) const;
    QString noteText(const TRow& row) const;
    bool sameOnAll(const TRow& row) const;
    void announceAll();

    QList<QPointer<QObject>> m_objects;
    std::unique_ptr<TRow> m_root;
};
