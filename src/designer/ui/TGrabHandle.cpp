// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/ui/TGrabHandle.h"

#include "designer/ui/TDesignerHook.h"

#include <QMouseEvent>
#include <QPainter>

// The handle is a child of the control's parent, not of the control, so it can reach past the
// control's edges; the places in Place start 4 pixels outside them. m_control is a QPointer, so
// once the control is deleted, control() returns null.
TGrabHandle::TGrabHandle(TDesignerHook* hook, QWidget* control, int index)
    : QWidget(control->parentWidget())
    , m_hook(hook)
    , m_control(control)
    , m_index(index)
    , m_color(Qt::magenta)
{
    // The name carries the handle's index, for example "GrabHandle3" for the right-side handle.
    setObjectName(QStringLiteral("GrabHandle%1").arg(index));
    setFixedSize(kSize, kSize);
    // paintEvent fills the whole rect itself, so there is no need for Qt to clear a background
    // first.
    setAttribute(Qt::WA_NoSystemBackground);
    // A new handle stays hidden until something places and shows it.
    hide();
}

void TGrabHandle::setColor(const QColor& color)
{
    // Repaints only on a real change of colour.
    if (m_color != color) {
        m_color = color;
        update();
    }
}

QPoint TGrabHandle::Place(int index, const QRect& bounds)
{
    const int l = bounds.x();
    const int t = bounds.y();
    const int w = bounds.width();
    const int h = bounds.height();
    // Integer division truncates towards zero, as the places are defined.
    const int midX = l + (w - kSize) / 2;
    const int midY = t + (h - kSize) / 2;
    // Any index outside 0..6 falls through to the left-side place, the same as index 7.
    switch (index) {
    case 0:
        return {l - 4, t - 4};
    case 1:
        return {midX, t - 4};
    case 2:
        return {l + w - 4, t - 4};
    case 3:
        return {l + w - 4, midY};
    case 4:
        return {l + w - 4, t + h - 4};
    case 5:
        return {midX, t + h - 4};
    case 6:
        return {l - 4, t + h - 4};
    default:
        return {l - 4, midY};
    }
}

Qt::CursorShape TGrabHandle::CursorFor(int index)
{
    // Opposite corners share a diagonal cursor. Indices 3, 7 and any unlisted value get the
    // horizontal cursor.
    switch (index) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 1:
    case 5:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

void TGrabHandle::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The 2-pixel pen on a rect inset by 1 draws a stroke covering pixels 0..8. The frame
    // therefore fills the widget's edge and is not clipped.
    painter.fillRect(rect(), Qt::white);
    QPen pen(m_color, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(1, 1, kSize - 2, kSize - 2));
}

void TGrabHandle::mousePressEvent(QMouseEvent* event)
{
    // Only a left press starts anything in the hook. Every press is still accepted, so none of
    // them propagates to the parent widget.
    if (event->button() == Qt::LeftButton) {
        m_hook->HandleMouseDown(this, event->globalPosition().toPoint());
    }
    event->accept();
}

void TGrabHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Every move goes to the hook, whatever button is held.
    m_hook->HandleMouseMove(this, event->globalPosition().toPoint());
    event->accept();
}

void TGrabHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_hook->HandleMouseUp(this);
    }
    event->accept();
}

// --- the manager -------------------------------------------------------------

TGrabHandleManager::TGrabHandleManager(TDesignerHook* hook)
    : QObject(hook)
    , m_hook(hook)
{
}

TGrabHandleManager::~TGrabHandleManager()
{
    // Deletes whatever handles still exist when the manager goes away.
    DestroyAll();
}

void TGrabHandleManager::CreateHandles(QWidget* control)
{
    // Makes nothing for a null control or a parentless one, whose handles would become top-level
    // windows. It also makes nothing for a control that already has handles, so repeated calls
    // never stack a second set of eight.
    if (!control || !control->parentWidget() || !HandlesOf(control).isEmpty()) {
        return;
    }
    for (int i = 0; i < 8; ++i) {
        // Held as QPointer, so a handle deleted elsewhere reads as null instead of dangling.
        m_handles << QPointer<TGrabHandle>(new TGrabHandle(m_hook, control, i));
    }
}

void TGrabHandleManager::DestroyHandles(QWidget* control)
{
    // Walks backwards so that removeAt never shifts an entry not yet visited. Besides the
    // control's own handles, it also purges dead handles and handles whose control is gone.
    for (qsizetype i = m_handles.size() - 1; i >= 0; --i) {
        TGrabHandle* handle = m_handles.at(i);
        if (!handle || handle->control() == control || !handle->control()) {
            // Deleting a null pointer is a no-op, so dead entries are simply removed.
            delete handle;
            m_handles.removeAt(i);
        }
    }
}

void TGrabHandleManager::DestroyAll()
{
    for (const QPointer<TGrabHandle>& handle : std::as_const(m_handles)) {
        // data() is null for a handle already deleted elsewhere, and deleting null does nothing.
        delete handle.data();
    }
    m_handles.clear();
}

QList<TGrabHandle*> TGrabHandleManager::HandlesOf(const QWidget* control) const
{
    QList<TGrabHandle*> result;
    for (const QPointer<TGrabHandle>& handle : m_handles) {
        // Dead handles are skipped. Live ones come back in creation order, which is index order
        // 0..7 for each control.
        if (handle && handle->control() == control) {
            result << handle.data();
        }
    }
    return result;
}

QList<TGrabHandle*> TGrabHandleManager::All() const
{
    QList<TGrabHandle*> result;
    for (const QPointer<TGrabHandle>& handle : m_handles) {
        if (handle) {
            result << handle.data();
        }
    }
    return result;
}
