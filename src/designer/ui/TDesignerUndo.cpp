// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/ui/TDesignerUndo.h"

void TDesignerUndo::Reset(const QByteArray& state)
{
    m_current = state;
    m_undo.clear();
    m_redo.clear();
}

bool TDesignerUndo::Commit(const QByteArray& state)
{
    // An unchanged state adds no step and leaves the redo list intact.
    if (state == m_current) {
        return false;
    }
    m_undo.append(m_current);
    // On the 201st entry the oldest one is dropped, so at most 200 steps can be undone.
    if (m_undo.size() > kLimit) {
        m_undo.removeFirst();
    }
    m_current = state;
    // A new edit discards the redo steps.
    m_redo.clear();
    return true;
}

std::optional<QByteArray> TDesignerUndo::Undo()
{
    if (m_undo.isEmpty()) {
        return std::nullopt;
    }
    // The left state goes onto the redo list so Redo can return to it.
    m_redo.append(m_current);
    m_current = m_undo.takeLast();
    return m_current;
}

std::optional<QByteArray> TDesignerUndo::Redo()
{
    if (m_redo.isEmpty()) {
        return std::nullopt;
    }
    m_undo.append(m_current);
    m_current = m_redo.takeLast();
    return m_current;
}
