// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/ui/TDesignerHook.h"

#include "designer/ui/TGrabHandle.h"
#include "render/ui/TAGraphicControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRubberBand>
#include <QUuid>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool defaultAsk(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), text, QMessageBox::Yes | QMessageBox::No);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

TDesignerHook::TDesignerHook(QWidget* window, QWidget* root, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_root(root)
    , m_handles(new TGrabHandleManager(this))
{
    // Both defaults can be replaced after construction, since they are public members.
    Ask = defaultAsk;
    PopupMenu = [](QMenu* menu, const QPoint& globalPos) { menu->popup(globalPos); };
}

TDesignerHook::~TDesignerHook()
{
    // Deactivating first removes the application-wide filter and unselects everything before the
    // handles are destroyed.
    Deactivate();
    m_handles->DestroyAll();
}

void TDesignerHook::Activate()
{
    // Activating twice does nothing, and without a scene panel there is nothing to edit.
    if (m_active || !m_root) {
        return;
    }
    m_active = true;
    TAGraphicControl::SetSceneDesignMode(m_root, true);
    // One filter in front of every widget: elements added later are covered
    // without touching them.
    qApp->installEventFilter(this);
}

void TDesignerHook::Deactivate()
{
    if (!m_active) {
        return;
    }
    // Restores the cursor if deactivation comes in the middle of a drag; otherwise the application
    // would keep the move cursor.
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
    }
    m_moving = false;
    m_activeHandle = nullptr;
    m_band = false;
    // Deleting through the QPointer also clears it, so the next band creates a fresh widget.
    delete m_bandWidget.data();
    // Unselecting while the filter is still installed destroys every handle and clears each
    // element's selected flag.
    UnselectAll();
    qApp->removeEventFilter(this);
    m_active = false;
    if (m_root) {
        TAGraphicControl::SetSceneDesignMode(m_root, false);
    }
    if (m_window) {
        m_window->update();
    }
}

QList<QWidget*> TDesignerHook::Selection() const
{
    QList<QWidget*> list;
    // Entries whose widget was destroyed are null QPointers and are skipped, so this list can be
    // shorter than Count().
    for (const QPointer<QWidget>& control : m_selection) {
        if (control) {
            list << control.data();
        }
    }
    return list;
}

bool TDesignerHook::IsSelected(const QWidget* control) const
{
    for (const QPointer<QWidget>& selected : m_selection) {
        if (selected == control) {
            return true;
        }
    }
    return false;
}

QList<QWidget*> TDesignerHook::Controls() const
{
    QList<QWidget*> controls;
    if (!m_root) {
        return controls;
    }
    // Only direct children are elements; widgets nested inside an element are parts of it.
    const QList<TAGraphicControl*> children = m_root->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly);
    for (TAGraphicControl* child : children) {
        if (child != m_backdrop && !child->isHidden()) {
            controls << child;
        }
    }
    return controls;
}

void TDesignerHook::Select(QWidget* control)
{
    // Null, hidden and already selected controls are ignored, so the selection never holds a
    // duplicate.
    if (!control || control->isHidden() || IsSelected(control)) {
        return;
    }
    // Sent before the control joins the selection, so a slot still sees the previous selection.
    Q_EMIT OnSelect(control);
    m_selection << QPointer<QWidget>(control);
    m_handles->CreateHandles(control);
    if (auto* element = qobject_cast<TAGraphicControl*>(control)) {
        element->setSelected(true);
    }
    control->update();
}

void TDesignerHook::Unselect(QWidget* control)
{
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        if (m_selection.at(i) == control) {
            Unselect(int(i));
            return;
        }
    }
}

void TDesignerHook::Unselect(int index)
{
    if (index < 0 || index >= m_selection.size()) {
        return;
    }
    // The entry may already be null when its widget was destroyed; it is still removed, and the
    // null checks below skip the rest.
    QWidget* control = m_selection.takeAt(index);
    m_handles->DestroyHandles(control);
    if (auto* element = qobject_cast<TAGraphicControl*>(control)) {
        element->setSelected(false);
    }
    if (control) {
        control->update();
    }
    // Sent each time the last entry leaves, including at the end of UnselectAll.
    if (m_selection.isEmpty()) {
        Q_EMIT OnSelectionEmpty();
    }
}

void TDesignerHook::UnselectAll()
{
    // Walks backwards because each Unselect removes its entry; index 0 is reached last, after all
    // later entries are gone.
    for (int i = Count() - 1; i >= 0; --i) {
        Unselect(i);
    }
}

void TDesignerHook::SelectOnly(QWidget* control)
{
    UnselectAll();
    if (control) {
        Select(control);
    }
    // With a null control this leaves the selection empty and still refreshes the handles.
    UpdateHandles(true);
}

void TDesignerHook::SelectAll()
{
    for (QWidget* control : Controls()) {
        Select(control);
    }
    UpdateHandles(true);
}

void TDesignerHook::SelectInRect(QWidget* container, const QRect& rect)
{
    UnselectAll();
    if (!container) {
        return;
    }
    for (QWidget* control : Controls()) {
        // Element geometry is in its parent's coordinates, so rect must use the container's
        // coordinates. Example: an element at (10,10) sized 50x20 is picked by a rect from (55,25)
        // onward, because the two overlap.
        if (control->parentWidget() == container && control->geometry().intersects(rect)) {
            Select(control);
        }
    }
    // A band over no element leaves the selection empty: the panel itself is
    // no element the commands or the inspector could work on.
}

void TDesignerHook::DeleteFirst()
{
    if (m_selection.isEmpty()) {
        return;
    }
    // The pointer is taken before Unselect removes the entry, and the widget is deleted only after
    // its handles are gone.
    QWidget* first = m_selection.first();
    Unselect(0);
    delete first;
}

void TDesignerHook::BringToFrontOrBack(bool front)
{
    // When the designer window alone is selected, the stacking order is left as it is.
    if (m_selection.isEmpty() || (Count() == 1 && m_selection.first() == m_window)) {
        return;
    }
    // Walks from the last selected to the first, so the first selected element makes the last
    // raise or lower call and ends on top or at the bottom.
    for (qsizetype i = m_selection.size() - 1; i >= 0; --i) {
        if (QWidget* control = m_selection.at(i)) {
            front ? control->raise() : control->lower();
        }
    }
}

bool TDesignerHook::AnyLocked() const
{
    for (const QPointer<QWidget>& control : m_selection) {
        // Only scene elements carry a lock flag; other selected widgets never block a move.
        if (const auto* element = qobject_cast<const TAGraphicControl*>(control.data()); element && element->locked()) {
            return true;
        }
    }
    return false;
}

void TDesignerHook::SetMoving(bool moving)
{
    m_moving = moving;
    // Handles hide for the whole drag and return when it ends; UpdateHandles keeps the handle
    // being dragged visible.
    UpdateHandles(!moving);
}

void TDesignerHook::UpdateHandles(bool show)
{
    const int count = Count();
    // Magenta marks a single selection and red marks several.
    const QColor color = count <= 1 ? QColor(Qt::magenta) : QColor(Qt::red);
    for (TGrabHandle* handle : m_handles->All()) {
        QWidget* control = handle->control();
        if (!control) {
            continue;
        }
        handle->setColor(color);
        handle->move(TGrabHandle::Place(handle->index(), control->geometry()));
        // With several selected the handles show an arrow cursor, because HandleMouseDown refuses
        // to resize more than one element.
        handle->setCursor(count > 1 ? Qt::ArrowCursor : TGrabHandle::CursorFor(handle->index()));
        handle->raise();
        const bool dragged = m_moving && handle == m_activeHandle;
        // Example: three elements selected with show true means only corner handles are visible;
        // one element shows all eight; while moving, only the dragged handle stays.
        handle->setVisible(dragged || (show && (count == 1 || (count > 1 && handle->isCorner()))));
    }
}

QString TDesignerHook::UniqueName(const QString& base)
{
    // Id128 gives the GUID as 32 hexadecimal digits without braces or dashes, then upper-cased.
    return base + QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// --- mouse and keys ------------------------------------------------------------

bool TDesignerHook::isRoot(const QWidget* control) const
{
    // The background picture counts as the empty panel, so a click on it starts a band instead of
    // selecting it.
    return control && (control == m_root || control == m_backdrop);
}

QPoint TDesignerHook::clampToParent(const QWidget* control, const QPoint& globalPos) const
{
    // The cursor stays inside the scene while elements are dragged: a point
    // outside counts as the nearest point on its edge.
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent) {
        return globalPos;
    }
    // right() and bottom() are the last pixel inside the area. Example: a parent at screen
    // (100,50) sized 400x300 keeps x within 100..499 and y within 50..349.
    const QRect area(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    return {std::clamp(globalPos.x(), area.left(), area.right()), std::clamp(globalPos.y(), area.top(), area.bottom())};
}

void TDesignerHook::MouseDown(QWidget* control, Qt::MouseButton /*button*/, Qt::KeyboardModifiers modifiers,
                              const QPoint& globalPos)
{
    // A press during a drag, such as a second button, is ignored so the drag is not restarted.
    if (m_moving || !control) {
        return;
    }
    m_buttonDown = true;
    if (modifiers & Qt::ShiftModifier) {
        // Shift toggles one element; the panel and the designer window are never added to the
        // selection.
        if (isRoot(control) || control == m_window) {
            return;
        }
        if (!IsSelected(control)) {
            Select(control);
            // Shows the handles for the enlarged selection.
            SetMoving(false);
        } else {
            Unselect(control);
            UpdateHandles(true);
        }
        return;
    }
    // A Ctrl press anywhere, or any press on the empty panel, clears the selection and starts a
    // band of 1x1 pixel at the cursor, placed in panel coordinates.
    if ((modifiers & Qt::ControlModifier) || isRoot(control)) {
        UnselectAll();
        m_bandStart = globalPos;
        m_band = true;
        // The band widget is created once and reused for later bands.
        if (!m_bandWidget && m_root) {
            m_bandWidget = new QRubberBand(QRubberBand::Rectangle, m_root);
        }
        if (m_bandWidget) {
            m_bandWidget->setGeometry(QRect(m_root->mapFromGlobal(globalPos), QSize(1, 1)));
            m_bandWidget->show();
            m_bandWidget->raise();
        }
        return;
    }
    if (control == m_window) {
        return;
    }
    // Pressing an element that is already selected keeps the whole selection, so the drag moves
    // every selected element together.
    if (!IsSelected(control)) {
        UnselectAll();
        Select(control);
        UpdateHandles(true);
    }
    // m_moved stays false until something actually moves, so a plain click ends without a Changed
    // signal.
    SetMoving(true);
    m_moved = false;
    if (!m_overrideCursor) {
        QApplication::setOverrideCursor(Qt::SizeAllCursor);
        m_overrideCursor = true;
    }
    // The start point is clamped the same way as later points, so each delta is measured between
    // two points inside the panel.
    m_lastPoint = clampToParent(control, globalPos);
}

void TDesignerHook::MouseMove(QWidget* control, const QPoint& globalPos)
{
    // A locked element in the selection blocks the whole drag.
    if (AnyLocked() || !control) {
        return;
    }
    if (m_moving) {
        const QPoint cursor = clampToParent(control, globalPos);
        // Example: last point (200,150) and cursor (205,148) give delta (5,-2), and each selected
        // element moves by that much.
        const QPoint delta = cursor - m_lastPoint;
        // Walks backwards because Unselect(int) removes the entry at i; elements under another
        // parent than the pressed one leave the selection instead of moving.
        for (qsizetype i = m_selection.size() - 1; i >= 0; --i) {
            QWidget* selected = m_selection.at(i);
            if (!selected) {
                continue;
            }
            if (selected->parentWidget() == control->parentWidget()) {
                if (!delta.isNull()) {
                    selected->move(selected->pos() + delta);
                    m_moved = true;
                }
            } else {
                Unselect(int(i));
            }
        }
        m_lastPoint = cursor;
    }
    if (m_band && m_bandWidget && m_root) {
        // Normalizing allows drags up or left. Example: start (300,200) and cursor (250,260) give
        // a band from (250,200), 51x61 pixels, since QRect corners are inclusive.
        const QRect band = QRect(m_bandStart, globalPos).normalized();
        m_bandWidget->setGeometry(QRect(m_root->mapFromGlobal(band.topLeft()), band.size()));
    }
}

void TDesignerHook::finishBand(QWidget* control)
{
    // The band's geometry is in panel coordinates, the same as the elements' geometry, because
    // elements are the panel's direct children.
    m_band = false;
    QRect band;
    if (m_bandWidget) {
        band = m_bandWidget->geometry().normalized();
        m_bandWidget->hide();
    }
    // Released over the empty panel, every element meeting the band is selected.
    if (isRoot(control)) {
        SelectInRect(m_root, band);
        UpdateHandles(true);
        return;
    }
    bool any = false;
    for (QWidget* candidate : Controls()) {
        const QRect bounds = candidate->geometry();
        // Released over an element (a Ctrl band), an element is selected when the band holds its
        // top-left or bottom-right corner; Select skips ones already selected.
        if (band.contains(bounds.topLeft()) || band.contains(bounds.bottomRight())) {
            Select(candidate);
            any = true;
        }
    }
    if (any) {
        UpdateHandles(true);
    }
}

void TDesignerHook::MouseUp(QWidget* control, Qt::MouseButton button, const QPoint& globalPos)
{
    m_buttonDown = false;
    // Ends a body drag by restoring the cursor and showing the handles; Changed is sent only if
    // something moved.
    if (m_moving) {
        if (m_overrideCursor) {
            QApplication::restoreOverrideCursor();
            m_overrideCursor = false;
        }
        SetMoving(false);
        if (m_moved) {
            m_moved = false;
            Q_EMIT Changed();
        }
    }
    if (m_band) {
        finishBand(control);
    }
    // Sent after every release, whether or not anything changed, so the inspector follows the
    // selection.
    Q_EMIT SelectionPublished();
    if (m_window) {
        m_window->update();
    }
    // The menu opens after the selection is settled, so its commands act on what the click
    // selected.
    if (button == Qt::RightButton && m_menu && PopupMenu) {
        PopupMenu(m_menu, globalPos);
    }
}

void TDesignerHook::DblClick(QWidget* control)
{
    Q_EMIT OnDblClick(control);
}

bool TDesignerHook::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Other keys return false, so the event filter lets them through.
    if (!isArrow(key)) {
        return false;
    }
    // Arrows are still taken when there is nothing to move, so they never reach the window's
    // shortcuts or focus handling.
    if (m_selection.isEmpty() || AnyLocked() || (Count() == 1 && m_selection.first() == m_window)) {
        return true;
    }
    // Example: Shift+Left gives delta (-10,0) and plain Down gives (0,1).
    const int step = (modifiers & Qt::ShiftModifier) ? kLargeStep : 1;
    QPoint delta;
    switch (key) {
    case Qt::Key_Left:
        delta = {-step, 0};
        break;
    case Qt::Key_Right:
        delta = {step, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -step};
        break;
    default:
        delta = {0, step};
        break;
    }
    // Handles are hidden during the move and placed again afterwards.
    UpdateHandles(false);
    for (const QPointer<QWidget>& control : std::as_const(m_selection)) {
        if (control && control != m_window) {
            control->move(control->pos() + delta);
        }
    }
    UpdateHandles(true);
    // Sent once per key press, including repeated presses.
    Q_EMIT Changed();
    return true;
}

// --- grab handles ---------------------------------------------------------------

void TDesignerHook::HandleMouseDown(TGrabHandle* handle, const QPoint& globalPos)
{
    // Resizing works only with a single selection, which matches the arrow cursor UpdateHandles
    // gives handles when several are selected.
    if (Count() > 1 || !handle) {
        return;
    }
    // The other handles hide during the drag; the pressed one stays, since
    // a widget hidden under the pointer loses the mouse, and it rides on the
    // edge it drags.
    m_activeHandle = handle;
    SetMoving(true);
    m_moved = false;
    m_lastPoint = globalPos;
}

void TDesignerHook::HandleMouseMove(TGrabHandle* handle, const QPoint& globalPos)
{
    if (!m_moving || AnyLocked() || !handle || !handle->control()) {
        return;
    }
    QWidget* control = handle->control();
    // Last point minus cursor: dragging right by 5 pixels gives dx = -5.
    const int dx = m_lastPoint.x() - globalPos.x();
    const int dy = m_lastPoint.y() - globalPos.y();
    // Moves under 2 pixels on both axes are skipped without updating m_lastPoint, so small moves
    // add up until one passes the threshold.
    if (std::abs(dx) < kResizeThreshold && std::abs(dy) < kResizeThreshold) {
        return;
    }
    if (auto* element = qobject_cast<TAGraphicControl*>(control); element && element->autoSize()) {
        // Without Ask, or with a No answer, auto-size stays on and the element keeps its size.
        if (!Ask || !Ask(QStringLiteral("当前元件已设置为自动大小，是否取消自动大小设置？"))) {
            // The drag ends here: the question must not come back with every
            // further mouse move while the button is still held.
            m_activeHandle = nullptr;
            SetMoving(false);
            return;
        }
        element->setAutoSize(false);
    }
    QRect bounds = control->geometry();
    const int index = handle->index();
    // Handles 0, 6 and 7 move the left edge, and 2, 3 and 4 move the right edge. Example: dragging
    // the left edge 5 pixels left gives dx = 5, so width 40 becomes 45.
    if (index == 0 || index == 6 || index == 7) {
        if (bounds.width() + dx >= kMinExtent) {
            bounds.setLeft(bounds.left() - dx);
            // The last point advances only on an axis that changed, so a refused shrink keeps its
            // distance for later moves.
            m_lastPoint.setX(globalPos.x());
        }
    } else if (index == 2 || index == 3 || index == 4) {
        if (bounds.width() - dx >= kMinExtent) {
            bounds.setWidth(bounds.width() - dx);
            m_lastPoint.setX(globalPos.x());
        }
    }
    // Handles 0, 1 and 2 move the top edge, and 4, 5 and 6 move the bottom edge, with the same
    // minimum-extent check.
    if (index == 0 || index == 1 || index == 2) {
        if (bounds.height() + dy >= kMinExtent) {
            bounds.setTop(bounds.top() - dy);
            m_lastPoint.setY(globalPos.y());
        }
    } else if (index == 4 || index == 5 || index == 6) {
        if (bounds.height() - dy >= kMinExtent) {
            bounds.setHeight(bounds.height() - dy);
            m_lastPoint.setY(globalPos.y());
        }
    }
    // Only the dragged handle is moved here, because the others stay hidden until the drag ends.
    if (bounds != control->geometry()) {
        control->setGeometry(bounds);
        handle->move(TGrabHandle::Place(index, bounds));
        m_moved = true;
    }
}

void TDesignerHook::HandleMouseUp(TGrabHandle* /*handle*/)
{
    // A release after a drag ended by the auto-size question finds m_moving false and does
    // nothing.
    if (!m_moving) {
        return;
    }
    m_activeHandle = nullptr;
    SetMoving(false);
    if (m_moved) {
        m_moved = false;
        Q_EMIT Changed();
    }
}

// --- the filter -------------------------------------------------------------------

QWidget* TDesignerHook::controlOf(QObject* object) const
{
    if (!m_root || !object || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (widget == m_root) {
        return m_root;
    }
    if (!m_root->isAncestorOf(widget)) {
        return nullptr;
    }
    // Walks up to the panel's direct child; handles and the band widget give nullptr, so their own
    // mouse events reach them.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<TGrabHandle*>(w) || w == m_bandWidget) {
            return nullptr;
        }
        if (w->parentWidget() == m_root) {
            // The background picture maps to the panel so it behaves as the empty scene.
            return isRoot(w) ? m_root.data() : w;
        }
    }
    return nullptr;
}

bool TDesignerHook::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sees every event in the application, so unrelated event types leave at once.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Move:
    case QEvent::Resize:
        break;
    default:
        return false;
    }
    if (!m_active || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);

    // Move and resize events are never consumed; they only keep the handles in step.
    if (type == QEvent::Move || type == QEvent::Resize) {
        // Handles follow a selected element wherever it was moved from.
        if (!m_moving && IsSelected(widget)) {
            UpdateHandles(true);
        }
        return false;
    }

    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        QWidget* control = controlOf(widget);
        // Keys for widgets outside the designer window and the scene go through untouched.
        if (widget != m_window && !control) {
            return false;
        }
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (KeyDown(key->key(), key->modifiers())) {
                return true;
            }
        }
        // The window's own keys go on to its shortcuts; elements get none.
        return widget != m_window;
    }

    QWidget* control = controlOf(widget);
    if (!control) {
        return false;
    }
    // Elements get no wheel or context menu events; the designer menu opens on the right button's
    // release instead.
    if (type == QEvent::Wheel || type == QEvent::ContextMenu) {
        return true;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        // Other buttons do nothing, but the event is still consumed below.
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            MouseDown(control, mouse->button(), mouse->modifiers(), global);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            MouseUp(control, mouse->button(), global);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton) {
            DblClick(control);
        }
        break;
    default:
        MouseMove(control, global);
        break;
    }
    // Every mouse event on the scene is consumed, so elements never react to clicks while
    // designing.
    return true;
}
