// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TDesignerHook;

// One of the eight 8 × 8 squares around a selected element, on the element's
// parent. Index 0 is the top-left corner, then clockwise: 1 top, 2 top-right,
// 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left. A handle takes
// its own mouse (the hook's event filter leaves it alone) and resizes the
// single selected element through the hook.
class TGrabHandle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 8;

    TGrabHandle(TDesignerHook* hook, QWidget* control, int index);

    int index() const { return m_index; }
    QWidget* control() const { return m_control; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isCorner() const { return m_index % 2 == 0; }

    // The place of the handle around a control's bounds.
    static QPoint Place(int index, const QRect& bounds);
    // The resize cursor of a handle index.
    static Qt::CursorShape CursorFor(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDesignerHook* m_hook;
    QPointer<QWidget> m_control;
    int m_index;
    QColor m_color;
};

// Owns the grab handles of the hook's selection: eight per selected control.
class TGrabHandleManager : public QObject
{
    Q_OBJECT

public:
    explicit TGrabHandleManager(TDesignerHook* hook);
    ~TGrabHandleManager() override;

    TDesignerHook* hook() const { return m_hook; }
    // Makes the eight hidden handles of a control.
    void CreateHandles(QWidget* control);
    void DestroyHandles(QWidget* control);
    void DestroyAll();
    QList<TGrabHandle*> HandlesOf(const QWidget* control) const;
    QList<TGrabHandle*> All() const;

private:
    TDesignerHook* m_hook;
    QList<QPointer<TGrabHandle>> m_handles;
};
