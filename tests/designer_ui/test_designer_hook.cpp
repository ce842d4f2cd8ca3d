// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/ui/TDesignerHook.h"
#include "designer/ui/TGrabHandle.h"
#include "render/ui/TAButton.h"
#include "render/ui/TALabel.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Lets gtest print QRect values in failure messages instead of raw bytes.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

// A window with a scene panel, a label at (100, 100) 100 × 50 and a button
// at (400, 300) 80 × 40, driven through real mouse and key events.
class DesignerHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_root = new QWidget(m_window.get());
        m_root->setGeometry(0, 0, 800, 600);
        // AutoSize is turned off so the geometry set next stays as given.
        m_label = new TALabel(m_root);
        m_label->setObjectName(QStringLiteral("ALabel1"));
        m_label->setAutoSize(false);
        m_label->setGeometry(100, 100, 100, 50);
        m_button = new TAButton(m_root);
        m_button->setObjectName(QStringLiteral("AButton1"));
        m_button->setGeometry(400, 300, 80, 40);
        m_hook = new TDesignerHook(m_window.get(), m_root, m_window.get());
        // Questions are recorded and answered from m_answer, so no dialog ever blocks the test.
        m_hook->Ask = [this](const QString& text) {
            m_questions << text;
            return m_answer;
        };
        // The popup is replaced by recording its global position, so no menu opens.
        m_hook->PopupMenu = [this](QMenu*, const QPoint& at) { m_popups << at; };
        m_hook->setContextMenu(&m_menu);
        m_hook->Activate();
        m_window->show();
        // Events are only delivered once the window is really exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QList<TGrabHandle*> handles(QWidget* control) const { return m_hook->handleManager()->HandlesOf(control); }
    // Returns null when the control has no handle with that index, for example when it is not
    // selected.
    TGrabHandle* handle(QWidget* control, int index) const
    {
        for (TGrabHandle* h : handles(control)) {
            if (h->index() == index) {
                return h;
            }
        }
        return nullptr;
    }
    int visibleHandles(QWidget* control) const
    {
        int n = 0;
        for (TGrabHandle* h : handles(control)) {
            n += h->isVisible() ? 1 : 0;
        }
        return n;
    }
    // Presses at from, moves to each point, releases at the last, all in
    // the widget's coordinates.
    static void drag(QWidget* widget, QPoint from, const QList<QPoint>& path, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(widget, Qt::LeftButton, mods, from);
        for (const QPoint& p : path) {
            QTest::mouseMove(widget, p);
        }
        // An empty path releases where the press happened.
        QTest::mouseRelease(widget, Qt::LeftButton, mods, path.isEmpty() ? from : path.last());
    }

    std::unique_ptr<QWidget> m_window;
    QWidget* m_root = nullptr;
    TALabel* m_label = nullptr;
    TAButton* m_button = nullptr;
    TDesignerHook* m_hook = nullptr;
    QMenu m_menu;
    QStringList m_questions;
    bool m_answer = true;
    QList<QPoint> m_popups;
};

TEST_F(DesignerHookTest, AClickSelectsAloneAndADragMovesTheElementWithoutItSeeingTheMouse)
{
    QSignalSpy clicks(m_button, &TAButton::OnClick);
    m_hook->Select(m_label);
    // A plain click on another element replaces the selection. The element's own OnClick stays
    // silent in design mode.
    QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(m_hook->Selection(), QList<QWidget*>{m_button});
    EXPECT_FALSE(m_label->selected());
    EXPECT_TRUE(m_button->selected());
    EXPECT_EQ(clicks.count(), 0);

    // Handles hide while the element follows the mouse, and come back at
    // its new place.
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(m_button, QPoint(40, 30));
    EXPECT_TRUE(m_hook->moving());
    EXPECT_EQ(visibleHandles(m_button), 0);
    EXPECT_EQ(m_button->pos(), QPoint(430, 320));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_FALSE(m_hook->moving());
    // A single selection shows all eight handles again once the move ends.
    EXPECT_EQ(visibleHandles(m_button), 8);
    EXPECT_EQ(handle(m_button, 4)->pos(), TGrabHandle::Place(4, m_button->geometry()));
    EXPECT_EQ(clicks.count(), 0);

    // The pointer cannot take the element beyond the scene: a drag far
    // outside moves it only as far as the pointer reaches the edge.
    const QPoint start = m_button->pos();
    drag(m_button, QPoint(5, 5), {QPoint(5 + 2000, 5)});
    EXPECT_EQ(m_button->x(), start.x() + (m_root->width() - 1 - (start.x() + 5)));
}

TEST_F(DesignerHookTest, ShiftClickAddsAndRemovesAndSeveralShowOnlyRedCornerHandles)
{
    // A plain click then a shift click builds a two-element selection. Items(0) is the one clicked
    // first.
    QTest::mouseClick(m_label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    ASSERT_EQ(m_hook->Count(), 2);
    EXPECT_EQ(m_hook->Items(0), m_label);
    for (QWidget* control : {static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_button)}) {
        EXPECT_EQ(visibleHandles(control), 4);
        for (TGrabHandle* h : handles(control)) {
            // With several selected, only corner handles show. They are red with an arrow cursor,
            // signalling they do not resize.
            EXPECT_EQ(h->isVisible(), h->isCorner()) << h->index();
            EXPECT_EQ(h->color(), QColor(Qt::red));
            EXPECT_EQ(h->cursor().shape(), Qt::ArrowCursor);
        }
    }
    // A handle of a multiple selection resizes nothing.
    const QRect before = m_label->geometry();
    drag(handle(m_label, 4), QPoint(4, 4), {QPoint(40, 40)});
    EXPECT_EQ(m_label->geometry(), before);

    // Shift-clicking a selected element removes it. The label, now alone, gets all eight handles
    // back in its single-selection colours and cursors, and the button has no handles left at all.
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(m_hook->Selection(), QList<QWidget*>{m_label});
    EXPECT_EQ(visibleHandles(m_label), 8);
    EXPECT_EQ(handle(m_label, 0)->color(), QColor(Qt::magenta));
    EXPECT_EQ(handle(m_label, 1)->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_TRUE(handles(m_button).isEmpty());
}

TEST_F(DesignerHookTest, BandsSelectByIntersectionOnTheSceneAndByCornerWithCtrl)
{
    // On the empty scene: whatever the band touches.
    drag(m_root, QPoint(50, 50), {QPoint(120, 90), QPoint(150, 120)});
    EXPECT_EQ(m_hook->Selection(), QList<QWidget*>{m_label});
    // The band widget is hidden once the mouse is released.
    EXPECT_FALSE(m_hook->bandWidget()->isVisible());

    // A band over no element leaves nothing selected.
    drag(m_root, QPoint(600, 50), {QPoint(700, 100)});
    EXPECT_EQ(m_hook->Count(), 0);

    // Ctrl+drag from an element: a corner must lie inside the band. The
    // band from (90, 90) to (250, 350) holds the label's top-left corner and
    // touches the button without holding a corner of it.
    drag(m_label, QPoint(-10, -10), {QPoint(150, 250)}, Qt::ControlModifier);
    EXPECT_EQ(m_hook->Selection(), QList<QWidget*>{m_label});
    // This band ends at scene (500, 350), which holds all four corners of the button at (400,
    // 300)–(480, 340), so both elements are selected.
    drag(m_label, QPoint(-10, -10), {QPoint(400, 250)}, Qt::ControlModifier);
    EXPECT_EQ(m_hook->Count(), 2);
}

TEST_F(DesignerHookTest, EachHandleResizesItsEdgesAndIgnoresAOnePixelMove)
{
    // Handle index and the bounds the label must have after that handle is dragged.
    struct Case
    {
        int index;
        QRect expected;
    };
    // The label at (100, 100) 100 × 50, each handle dragged by (+30, +10).
    const Case cases[] = {
        {0, QRect(130, 110, 70, 40)},  {1, QRect(100, 110, 100, 40)}, {2, QRect(100, 110, 130, 40)},
        {3, QRect(100, 100, 130, 50)}, {4, QRect(100, 100, 130, 60)}, {5, QRect(100, 100, 100, 60)},
        {6, QRect(130, 100, 70, 60)},  {7, QRect(130, 100, 70, 50)},
    };
    for (const Case& c : cases) {
        m_label->setGeometry(100, 100, 100, 50);
        m_hook->SelectOnly(m_label);
        QSignalSpy changed(m_hook, &TDesignerHook::Changed);
        TGrabHandle* h = handle(m_label, c.index);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->cursor().shape(), TGrabHandle::CursorFor(c.index));
        QTest::mousePress(h, Qt::LeftButton, {}, QPoint(4, 4));
        // A move of (1, 1) from the press at (4, 4) must leave the bounds as they were.
        QTest::mouseMove(h, QPoint(5, 5));
        EXPECT_EQ(m_label->geometry(), QRect(100, 100, 100, 50)) << "handle " << c.index;
        // Only the dragged handle shows: hiding it would lose the mouse.
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(visibleHandles(m_label), 1);
        // (34, 14) is the press point plus (30, 10).
        QTest::mouseMove(h, QPoint(34, 14));
        QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(34, 14));
        EXPECT_EQ(m_label->geometry(), c.expected) << "handle " << c.index;
        // Each completed resize emits Changed exactly once.
        EXPECT_EQ(changed.count(), 1);
        // The handles are back around the new bounds.
        for (TGrabHandle* other : handles(m_label)) {
            EXPECT_EQ(other->pos(), TGrabHandle::Place(other->index(), c.expected));
            EXPECT_TRUE(other->isVisible());
        }
    }
    // No edge drag makes the element smaller than 2 pixels.
    m_label->setGeometry(100, 100, 100, 50);
    m_hook->SelectOnly(m_label);
    // Dragging handle 4 by (−304, +10) would make the width negative. The width is left at 100
    // while the downward +10 still applies.
    drag(handle(m_label, 4), QPoint(4, 4), {QPoint(-300, 14)});
    EXPECT_EQ(m_label->width(), 100);
    EXPECT_EQ(m_label->height(), 60);
}

TEST_F(DesignerHookTest, ResizingAnAutoSizedElementAsksOnceAndNoLeavesItAlone)
{
    m_label->setCaption(QStringLiteral("自动大小"));
    m_label->setAutoSize(true);
    const QRect before = m_label->geometry();
    m_hook->SelectOnly(m_label);
    m_answer = false;
    // The drag crosses several points but the question is asked only once. Answering no leaves
    // both the bounds and auto size alone.
    drag(handle(m_label, 4), QPoint(4, 4), {QPoint(34, 14), QPoint(60, 30), QPoint(90, 50)});
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("当前元件已设置为自动大小，是否取消自动大小设置？")});
    EXPECT_EQ(m_label->geometry(), before);
    EXPECT_TRUE(m_label->autoSize());

    m_answer = true;
    // Answering yes clears auto size and lets the right-edge handle widen the label by the dragged
    // 30.
    drag(handle(m_label, 3), QPoint(4, 4), {QPoint(34, 4)});
    EXPECT_FALSE(m_label->autoSize());
    EXPECT_EQ(m_label->width(), before.width() + 30);
}

TEST_F(DesignerHookTest, ArrowKeysNudgeBySmallAndLargeSteps)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        QPoint delta;
    };
    // Plain arrows move by one pixel. Shift moves by kLargeStep.
    const Case cases[] = {
        {Qt::Key_Left, {}, {-1, 0}},
        {Qt::Key_Right, {}, {1, 0}},
        {Qt::Key_Up, {}, {0, -1}},
        {Qt::Key_Down, {}, {0, 1}},
        {Qt::Key_Left, Qt::ShiftModifier, {-TDesignerHook::kLargeStep, 0}},
        {Qt::Key_Down, Qt::ShiftModifier, {0, TDesignerHook::kLargeStep}},
    };
    m_hook->SelectOnly(m_label);
    m_hook->Select(m_button);
    for (const Case& c : cases) {
        const QPoint label = m_label->pos();
        const QPoint button = m_button->pos();
        // The key goes to the window, not to an element, and every selected element moves by the
        // same delta.
        QTest::keyClick(m_window.get(), Qt::Key(c.key), c.mods);
        EXPECT_EQ(m_label->pos(), label + c.delta) << c.key;
        EXPECT_EQ(m_button->pos(), button + c.delta) << c.key;
        // The handles follow each nudge.
        EXPECT_EQ(handle(m_label, 0)->pos(), TGrabHandle::Place(0, m_label->geometry()));
    }
}

TEST_F(DesignerHookTest, ALockedElementInTheSelectionStopsEveryMoveAndResize)
{
    m_label->setLocked(true);
    QTest::mouseClick(m_label, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(m_hook->Selection(), QList<QWidget*>{m_label});
    const QRect before = m_label->geometry();

    // A body drag, a handle drag and an arrow key are all tried on the locked element.
    drag(m_label, QPoint(5, 5), {QPoint(60, 60)});
    drag(handle(m_label, 4), QPoint(4, 4), {QPoint(40, 40)});
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    EXPECT_EQ(m_label->geometry(), before);

    // With an unlocked element beside it, the pair stays put too.
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    const QPoint button = m_button->pos();
    // Adding an unlocked button does not free the pair. One locked member stops the whole
    // selection.
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    EXPECT_EQ(m_button->pos(), button);
    EXPECT_EQ(m_label->geometry(), before);
}

TEST_F(DesignerHookTest, RightClickSelectsAloneAndOpensTheMenuAtThePointer)
{
    m_hook->SelectOnly(m_label);
    // A right click selects the element alone, reports the pointer in global coordinates to
    // PopupMenu, and moves nothing.
    QTest::mouseClick(m_button, Qt::RightButton, {}, QPoint(7, 9));
    EXPECT_EQ(m_hook->Selection(), QList<QWidget*>{m_button});
    ASSERT_EQ(m_popups.size(), 1);
    EXPECT_EQ(m_popups.first(), m_button->mapToGlobal(QPoint(7, 9)));
    EXPECT_EQ(m_button->pos(), QPoint(400, 300));

    // A double click is reported through the hook's OnDblClick with the element under the pointer.
    QSignalSpy doubles(m_hook, &TDesignerHook::OnDblClick);
    QTest::mouseDClick(m_label, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles.first().first().value<QWidget*>(), m_label);
}

TEST_F(DesignerHookTest, HandlesFollowAnElementMovedFromOutsideAndGoWithTheSelection)
{
    m_hook->SelectOnly(m_label);
    // No UpdateHandles call is made here, so the handles must follow the geometry change on their
    // own.
    m_label->setGeometry(250, 260, 120, 70); // as the inspector would
    for (TGrabHandle* h : handles(m_label)) {
        EXPECT_EQ(h->pos(), TGrabHandle::Place(h->index(), m_label->geometry()));
    }
    // Handles sit above elements raised later.
    m_button->raise();
    // After raising the button, UpdateHandles(true) restacks the handles so the label's last
    // handle is the topmost child of the scene.
    m_hook->UpdateHandles(true);
    EXPECT_EQ(m_root->children().last(), handles(m_label).last());

    // DeleteFirst removes the element itself from the scene together with every handle.
    m_hook->DeleteFirst();
    EXPECT_EQ(m_hook->Count(), 0);
    EXPECT_TRUE(m_hook->handleManager()->All().isEmpty());
    EXPECT_EQ(m_root->findChildren<TALabel*>().size(), 0);

    // Once deactivated the elements get their input back.
    m_hook->Deactivate();
    // After Deactivate, elements leave design mode, a click reaches OnClick, and clicks no longer
    // select.
    EXPECT_FALSE(m_button->designMode());
    QSignalSpy clicks(m_button, &TAButton::OnClick);
    QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_hook->Count(), 0);
    EXPECT_EQ(clicks.count(), 1);
}
