// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TColorItem.h"

#include <QList>
#include <QMetaType>

// The ordered palette of a light board. A value: the board takes a copy
// when it is set, so an editor can work on its own copy and hand it back.
class TColorItems
{
    Q_GADGET

public:
    TColorItems() = default;
    TColorItems(std::initializer_list<TColorItem> items);

    // The palette a new light board starts with: red, aqua, yellow, fuchsia
    // and lime, each with a white centre at full opacity.
    static TColorItems Defaults();

    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const TColorItem& Item(int index) const { return m_items.at(index); }
    TColorItem& Item(int index) { return m_items[index]; }
    TColorItem& Add();
    void Add(const TColorItem& item) { m_items.append(item); }
    // An index outside 0..Count-1 is ignored.
    void Delete(int index);
    void Clear() { m_items.clear(); }
    // Swaps the values of two items; indexes outside 0..Count-1 are ignored.
    void Exchange(int index1, int index2);
    const QList<TColorItem>& Items() const { return m_items; }

    bool operator==(const TColorItems& other) const = default;

private:
    QList<TColorItem> m_items;
};
Q_DECLARE_METATYPE(TColorItems)
