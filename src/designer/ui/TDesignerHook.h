// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"
#include "designer/ui/TGrabHandle.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRubberBand>

#include <functional>

class QWidget;
class TGrabHandleManager;

// Turns a live scene into an editable one. While active, an event filter on
// the scene panel and on every element takes all mouse and keyboard input
// away from the elements: a click selects, Shift+click adds or removes, a
// drag moves, Ctrl+drag or a drag on the empty scene draws a selection band,
// arrow keys nudge (Shift: ten pixels), a double click asks for the
// inspector and a right click opens the context menu. A single selected
// element shows eight grab handles to resize it; several show their corner
// handles only (red, without resize).
//
// Locked elements can be selected, but while one is in the selection nothing
// is moved or resized.
class TDesignerHook : public QObject
{
    Q_OBJECT

public:
    // Arrow keys move by one pixel, with Shift by this many.
    static constexpr int kLargeStep = 10;
    // A handle drag smaller than this in both directions does nothing.
    static constexpr int kResizeThreshold = 2;
    // No edge drag makes an element narrower or lower than this.
    static constexpr int kMinExtent = 2;

    // window: the designer window (its own key presses go to the window's
    // shortcuts); root: the scene panel whose direct children are elements.
    TDesignerHook(QWidget* window, QWidget* root, QObject* parent = nullptr);
    ~TDesignerHook() override;

    QWidget* window() const { return m_window; }
    QWidget* root() const { return m_root; }
    // The scene's background picture: it behaves as the empty scene.
    void setBackdrop(QWidget* backdrop) { m_backdrop = backdrop; }
    TGrabHandleManager* handleManager() const { return m_handles; }

    // Puts the panel and every element into design mode and starts taking
    // their input; Deactivate gives it back.
    void Activate();
    void Deactivate();
    bool active() const { return m_active; }

    // The selection, in the order it was made.
    int Count() const { return int(m_selection.size()); }
    QWidget* Items(int index) const { return m_selection.value(index); }
    QList<QWidget*> Selection() const;
    bool IsSelected(const QWidget* control) const;

    void Select(QWidget* control);
    void Unselect(QWidget* control);
    void Unselect(int index);
    void UnselectAll();
    void SelectOnly(QWidget* control);
    void SelectAll();
    // Selects the elements of container whose bounds meet rect.
    void SelectInRect(QWidget* container, const QRect& rect);
    // Unselects the first selected element and destroys it.
    void DeleteFirst();
    void BringToFrontOrBack(bool front);
    // True when a selected element is locked.
    bool AnyLocked() const;
    bool moving() const { return m_moving; }
    void SetMoving(bool moving);
    void UpdateHandles(bool show);
    // The elements the hook can select: the panel's visible elements, the
    // background picture excepted.
    QList<QWidget*> Controls() const;

    // Base followed by a new GUID as 32 hexadecimal digits.
    static QString UniqueName(const QString& base);

    void setContextMenu(QMenu* menu) { m_menu = menu; }
    QMenu* contextMenu() const { return m_menu; }
    // The question asked before a handle drag switches auto-size off
    // (default: a Yes/No message box). Tests replace it.
    TConfirmQuestion Ask;
    // Shows the context menu at a screen point (default: QMenu::popup).
    std::function<void(QMenu* menu, const QPoint& globalPos)> PopupMenu;

    // The input the hook handles; public so the window and tests can route
    // events to them. Positions are in screen coordinates.
    void MouseDown(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& globalPos);
    void MouseMove(QWidget* control, const QPoint& globalPos);
    void MouseUp(QWidget* control, Qt::MouseButton button, const QPoint& globalPos);
    void DblClick(QWidget* control);
    // True when the key was a nudge the hook handled.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Grab handle input.
    void HandleMouseDown(TGrabHandle* handle, const QPoint& globalPos);
    void HandleMouseMove(TGrabHandle* handle, const QPoint& globalPos);
    void HandleMouseUp(TGrabHandle* handle);

    bool bandActive() const { return m_band; }
    QRubberBand* bandWidget() const { return m_bandWidget; }

Q_SIGNALS:
    // Before a control joins the selection.
    void OnSelect(QWidget* control);
    // The last control left the selection.
    void OnSelectionEmpty();
    void OnDblClick(QWidget* control);
    // A mouse action finished: the inspector shows the selection.
    void SelectionPublished();
    // Elements were moved or resized by the mouse or the keys (sent once
    // per finished drag or key press).
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The element a widget belongs to: the root's direct child holding it,
    // the root for the panel and the background picture, nullptr elsewhere.
    QWidget* controlOf(QObject* object) const;
    bool isRoot(const QWidget* control) const;
    QPoint clampToParent(const QWidget* control, const QPoint& globalPos) const;
    void finishBand(QWidget* control);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_root;
    QPointer<QWidget> m_backdrop;
    TGrabHandleManager* m_handles;
    QList<QPointer<QWidget>> m_selection;
    QPointer<QMenu> m_menu;
    QPointer<QRubberBand> m_bandWidget;
    QPointer<TGrabHandle> m_activeHandle;

    bool m_active = false;
    bool m_moving = false;
    bool m_moved = false;
    bool m_buttonDown = false;
    bool m_band = false;
    bool m_overrideCursor = false;
    QPoint m_lastPoint;
    QPoint m_bandStart;
};
