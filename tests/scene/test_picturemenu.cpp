// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneTestSupport.h"

#include "render/ui/TBLabel.h"
#include "render/ui/TMenubar.h"
#include "render/ui/TPNGMenu.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

// Each test gets an 800 × 600 host holding a picture menu with four captions; the "-" caption
// becomes Item(2), which the separator test expects to be a separator. The whole test is skipped,
// with the reason from UseRunFolderPictures, when that call fails, since every check depends on
// the skin pictures.
class PictureMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!UseRunFolderPictures(&why)) {
            GTEST_SKIP() << why.toStdString();
        }
        m_host.resize(800, 600);
        m_menu = new TPNGMenu(&m_host);
        // The char16_t literals go through QString::fromUtf16, so the captions are built from
        // UTF-16 code units and do not depend on how the source file is read. ApplySkin is called
        // only after all four items exist.
        for (const char16_t* caption : {u"打开当前抽奖任务", u"重新开始抽奖任务", u"-", u"系统选项设置"}) {
            m_menu->AddItem(QString::fromUtf16(caption));
        }
        m_menu->ApplySkin();
    }

    // Sends a synthetic QEnterEvent straight to the widget at local point (5, 5), so hover state
    // changes without moving the real cursor and without the widget being shown.
    static void enter(QWidget* widget)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &event);
    }
    static void leave(QWidget* widget)
    {
        // A plain Leave event is enough to end hover; no position is carried.
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
    static QImage render(QWidget* widget)
    {
        // The image starts fully transparent, so any pixel the widget leaves unpainted keeps alpha
        // 0, which the idle and separator checks rely on.
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Pixels at least as light as the threshold in every channel.
    static int lightPixels(const QImage& image, const QRect& area, int threshold = 230)
    {
        int count = 0;
        // QRect bottom() and right() are inclusive, hence the <= bounds. A pixel counts only with
        // alpha above 200, so transparent or faint areas count zero whatever their colour bytes
        // hold.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = ColorAt(image, x, y);
                if (c.alpha() > 200 && c.red() >= threshold && c.green() >= threshold && c.blue() >= threshold) {
                    ++count;
                }
            }
        }
        return count;
    }

    // The menu is parented to m_host and is deleted with it; m_menu is a non-owning pointer.
    QWidget m_host;
    TPNGMenu* m_menu = nullptr;
};

} // namespace

TEST_F(PictureMenu, ItemsStackBesideTheSideCaption)
{
    EXPECT_EQ(m_menu->geometry(), QRect(0, 0, 265, 425));
    EXPECT_EQ(m_menu->sideCaption()->geometry(), QRect(2, 0, 32, 409));
    ASSERT_EQ(m_menu->ItemCount(), 4);
    // Rows stack from y 15: normal items are 34 high and the separator 10, so 15 + 34 = 49, 49 +
    // 34 = 83, 83 + 10 = 93. Every item starts at x 33 and is 221 wide.
    const QRect expected[] = {{33, 15, 221, 34}, {33, 49, 221, 34}, {33, 83, 221, 10}, {33, 93, 221, 34}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_menu->Item(i)->geometry(), expected[i]) << i;
    }
    // Inserting lays the column out again; so does resizing.
    auto* first = new TMenubar(QStringLiteral("帮助和支持"));
    m_menu->InsertItem(0, first);
    EXPECT_EQ(m_menu->Item(0), first);
    EXPECT_EQ(first->parentWidget(), m_menu);
    // A 34-high item at the front pushes the former last item from y 93 to 93 + 34 = 127.
    EXPECT_EQ(m_menu->Item(4)->geometry(), QRect(33, 127, 221, 34));
    m_host.show();
    m_menu->resize(300, 500);
    // Widening the menu by 35 (265 to 300) widens each item by the same amount, 221 + 35 = 256.
    // The caption stays 16 shorter than the menu, as 425 against 409 and 500 against 484 show.
    EXPECT_EQ(m_menu->Item(4)->geometry(), QRect(33, 127, 256, 34));
    EXPECT_EQ(m_menu->sideCaption()->height(), 484);

    // More items than the height holds: the menu grows so the last one shows
    // whole, with the same margin below it.
    while (m_menu->ItemCount() < 16) {
        m_menu->AddItem(new TMenubar(QStringLiteral("关于本软件")));
    }
    // Sixteen items end below the 500-pixel height, so the menu and caption heights are derived
    // from where the last item ends rather than from the earlier resize.
    const QRect last = m_menu->Item(15)->geometry();
    EXPECT_EQ(m_menu->height(), last.bottom() + 1 + TPNGMenu::kCaptionShorter);
    EXPECT_EQ(m_menu->sideCaption()->height(), last.bottom() + 1);
}

TEST_F(PictureMenu, SideCaptionIsAVerticalProductText)
{
    const TBLabel* caption = m_menu->sideCaption();
    const QString text = TPNGMenu::SideCaptionText();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(caption->caption(), text);
    EXPECT_EQ(caption->direction(), fdVertical);
    EXPECT_EQ(caption->alignment(), taRightJustify);
    EXPECT_EQ(caption->effect().alpha(), 85);
    EXPECT_EQ(caption->textFont().size(), 16);
    // Drawn at the bottom of the strip, as a column.
    const QImage image = render(m_menu);
    const QRect ink = InkBox(render(const_cast<TBLabel*>(caption)));
    ASSERT_FALSE(ink.isNull());
    // Ink more than three times taller than wide means the text is stacked as a column, and ending
    // within 40 pixels of the bottom matches the right-justified alignment in vertical direction.
    EXPECT_GT(ink.height(), ink.width() * 3);
    EXPECT_GT(ink.bottom(), caption->height() - 40);
    EXPECT_FALSE(image.isNull());
}

TEST_F(PictureMenu, HoverShowsTheBarPictureAndTheMenuFontColour)
{
    TMenubar* item = m_menu->Item(0);
    const QImage idle = render(item);
    // Idle: no normal picture, black caption.
    EXPECT_EQ(qAlpha(idle.pixel(8, 17)), 0);
    // The caption area used for all light-pixel counts in this test.
    const QRect text(30, 4, 150, 26);
    EXPECT_EQ(lightPixels(idle, text), 0);
    // Threshold 100 finds the dark caption ink that lightPixels ignores.
    EXPECT_FALSE(InkBox(idle, 100, text).isNull()) << "the caption draws";

    enter(item);
    EXPECT_TRUE(item->hovered());
    const QImage hovered = render(item);
    // The expected bar is the skin picture scaled to the item size. The red and green channels
    // must agree within 12 at (100, 17), which leaves room for differences in scaling and
    // blending.
    const QImage bar = QImage(SkinPicture(QStringLiteral("Menubar.png")))
                           .scaled(item->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QColor want = ColorAt(bar.convertToFormat(QImage::Format_ARGB32), 100, 17);
    const QColor got = ColorAt(hovered, 100, 17);
    EXPECT_NEAR(got.red(), want.red(), 12);
    EXPECT_NEAR(got.green(), want.green(), 12);
    // White caption over the bar: compare with the same bar without caption.
    TMenubar blank;
    blank.resize(item->size());
    blank.setHoverPictureFile(SkinPicture(QStringLiteral("Menubar.png")));
    enter(&blank);
    EXPECT_GT(lightPixels(hovered, text), lightPixels(render(&blank), text) + 20);

    leave(item);
    EXPECT_FALSE(item->hovered());
    EXPECT_EQ(qAlpha(render(item).pixel(8, 17)), 0);

    // A disabled item keeps a black caption under the pointer.
    item->setEnabled(false);
    enter(item);
    EXPECT_LT(lightPixels(render(item), text), lightPixels(render(&blank), text) + 5);
}

TEST_F(PictureMenu, SeparatorIsAWhiteLineAndClicksKeepTheMenuOpen)
{
    m_host.show();
    ASSERT_TRUE(m_menu->isVisible());
    TMenubar* separator = m_menu->Item(2);
    ASSERT_TRUE(separator->isSeparator());
    const QImage line = render(separator);
    // White at y 5 but transparent at y 2 shows the line is a thin horizontal stroke rather than a
    // filled bar.
    EXPECT_EQ(ColorAt(line, 50, 5), QColor(Qt::white));
    EXPECT_EQ(qAlpha(line.pixel(50, 2)), 0);
    EXPECT_EQ(qAlpha(line.pixel(separator->width() - 5, 5)), 0) << "ends 10 pixels before the right edge";

    int clicks = 0;
    // A click on the separator must neither hide the menu nor emit Click.
    QObject::connect(separator, &TMenubar::Click, separator, [&] { ++clicks; });
    QTest::mouseClick(separator, Qt::LeftButton);
    EXPECT_TRUE(m_menu->isVisible());
    EXPECT_EQ(clicks, 0);

    TMenubar* item = m_menu->Item(3);
    bool hiddenBeforeClick = false;
    // The handler records the menu's visibility at the moment Click fires, so the check proves the
    // menu is hidden before the signal goes out.
    QObject::connect(item, &TMenubar::Click, item, [&] {
        ++clicks;
        hiddenBeforeClick = !m_menu->isVisible();
    });
    enter(item);
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(hiddenBeforeClick);
    // No leave reaches a hidden item: it must not open hovered next time.
    m_menu->show();
    EXPECT_FALSE(item->hovered());
    EXPECT_FALSE(item->pressed());
}

TEST_F(PictureMenu, HueTurnsTheSkinPictures)
{
    const QImage before = render(m_menu);
    // The red side strip of the background.
    const QColor strip = ColorAt(before, 20, 200);
    // A precondition: the strip at (20, 200) must be clearly red before the hue change for the
    // red-to-green check to mean anything.
    ASSERT_GT(strip.red(), strip.blue() + 50);
    m_menu->SetHue(85); // about 120 degrees: red becomes green
    EXPECT_EQ(m_menu->hue(), 85);
    // The hue set on the menu reaches its items too.
    EXPECT_EQ(m_menu->Item(0)->hue(), 85);
    const QColor turned = ColorAt(render(m_menu), 20, 200);
    EXPECT_GT(turned.green(), turned.red() + 50);
}
