// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Undo and redo of design edits as whole template snapshots: every finished
// edit commits the scene's template bytes; undo and redo hand back earlier
// or later bytes for the designer to apply. A commit equal to the current
// bytes (a click that moved nothing) is no step.
class TDesignerUndo
{
public:
    // Steps kept; the oldest goes first.
    static constexpr int kLimit = 200;

    // Starts over at state, with nothing to undo or redo.
    void Reset(const QByteArray& state);
    // True when state differs from the current one and became a step.
    bool Commit(const QByteArray& state);
    bool CanUndo() const { return !m_undo.isEmpty(); }
    bool CanRedo() const { return !m_redo.isEmpty(); }
    // The state to go back (or forward) to; nothing when there is none.
    std::optional<QByteArray> Undo();
    std::optional<QByteArray> Redo();
    const QByteArray& current() const { return m_current; }

private:
    QByteArray m_current;
    QList<QByteArray> m_undo;
    QList<QByteArray> m_redo;
};
