// SPDX-License-Identifier: GPL-3.0-or-later
#include "TColorItems.h"

TColorItems::TColorItems(std::initializer_list<TColorItem> items)
    : m_items(items)
{
}

TColorItems TColorItems::Defaults()
{
    constexpr TColor kWhite = 0xFFFFFF;
    // Windows colour values: red in the low byte.
    return {TColorItem(0x0000FF, kWhite, 100), TColorItem(0xFFFF00, kWhite, 100), TColorItem(0x00FFFF, kWhite, 100),
            TColorItem(0xFF00FF, kWhite, 100), TColorItem(0x00FF00, kWhite, 100)};
}

TColorItem& TColorItems::Add()
{
    // Returns a reference to the new default item: black edge, white centre, alpha 100. Like any
    // QList reference, it may dangle once the list is changed again.
    m_items.append(TColorItem());
    return m_items.last();
}

void TColorItems::Delete(int index)
{
    if (index >= 0 && index < Count()) {
        m_items.removeAt(index);
    }
}

void TColorItems::Exchange(int index1, int index2)
{
    // Equal valid indexes are allowed and leave the list as it was.
    if (index1 >= 0 && index1 < Count() && index2 >= 0 && index2 < Count()) {
        m_items.swapItemsAt(index1, index2);
    }
}
