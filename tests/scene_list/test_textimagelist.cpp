// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/TSystemSettings.h"
#include "render/ui/list/TATextImageList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace ListGridLayout;

namespace {

constexpr TColor kBlue = 0xFF0000; // Windows colour: blue in the high byte
constexpr TColor kWhite = 0xFFFFFF;

// Settings of one test, handed to every list it makes.
class TListTest : public ::testing::Test
{
protected:
    void SetUp() override { m_settings.MaxDisplayCount = 0; }

    static TFont font(int points)
    {
        TFont f;
        f.setName(QStringLiteral("黑体"));
        f.setSize(points);
        f.setColor(kWhite);
        return f;
    }

    // A list of the given size with plain white texts in blue cells.
    std::unique_ptr<TATextImageList> makeList(QSize size, int points = 9)
    {
        auto list = std::make_unique<TATextImageList>();
        list->setSettings(&m_settings);
        list->resize(size);
        list->setTextFont(font(points));
        list->setCellColor(kBlue);
        list->setCellAlpha(100);
        list->setSpacing(2);
        return list;
    }

    static void fill(TATextImageList& list, const QStringList& texts, const QStringList& pictures = {})
    {
        list.Clear();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            list.Add(texts[i], i < pictures.size() ? pictures[i] : QString());
        }
    }

    // A tick of the draw: the items, shuffled on screen, in fast mode.
    static void roll(TATextImageList& list, const QStringList& texts, const QStringList& pictures = {})
    {
        fill(list, texts, pictures);
        for (int i = 0; i < list.Count(); ++i) {
            list.Exchange(i, int(QRandomGenerator::global()->bounded(list.Count())));
        }
        list.UpdateOverlay(true);
    }

    TSystemSettings m_settings;
};

// Pixels in the rectangle that are neither transparent nor the given colour.
int inkIn(const QImage& image, const QRect& rect, QRgb background)
{
    int ink = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 0 && pixel != background) {
                ++ink;
            }
        }
    }
    return ink;
}

QStringList numbers(int count, int from = 100000)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        texts << QString::number(from + i);
    }
    return texts;
}

bool writePicture(const QString& path, QSize size, QColor color, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, format);
}

} // namespace

TEST_F(TListTest, ItemOperationsIgnoreBadIndexes)
{
    TATextImageList list;
    list.Add(QStringLiteral("A"), QStringLiteral("/p/a.jpg"));
    list.Add(QStringLiteral("B"));
    list.Insert(1, {QStringLiteral("C"), QString()});
    list.Insert(99, {QStringLiteral("D"), QString()});
    list.Delete(-1);
    list.Delete(4);
    list.Exchange(0, 3);
    list.Exchange(0, 4);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(0).Text, u"D");
    EXPECT_EQ(list.Item(1).Text, u"C");
    EXPECT_EQ(list.Item(3), (TImageListItem{QStringLiteral("A"), QStringLiteral("/p/a.jpg")}));
    list.Delete(1);
    EXPECT_EQ(list.Item(1).Text, u"B");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(TListTest, MaxDisplayCountLimitsWhatIsLaidOutAndDrawn)
{
    auto list = makeList({600, 300}, 20);
    QStringList texts = numbers(25);
    // Far too long for the list: only counts if it is laid out.
    texts[20] = QString(60, u'W');
    fill(*list, texts);
    list->UpdateOverlay(true);
    EXPECT_EQ(list->DisplayCount(), 25);
    EXPECT_LT(list->layoutFont().size(), 20);

    m_settings.MaxDisplayCount = 10;
    list->UpdateOverlay(true);
    EXPECT_EQ(list->DisplayCount(), 10);
    EXPECT_EQ(list->layoutCount(), 10);
    EXPECT_EQ(list->layoutFont().size(), 20);
    EXPECT_GE(list->Rows() * list->Cols(), 10);
    EXPECT_LT(list->Rows() * list->Cols(), 10 + std::min(list->Rows(), list->Cols()));
    // Every item is still a winner, whatever is shown.
    EXPECT_EQ(list->Count(), 25);

    m_settings.MaxDisplayCount = -3;
    EXPECT_EQ(list->DisplayCount(), 25);

    // A list handed no settings shows every item.
    m_settings.MaxDisplayCount = 10;
    list->setSettings(nullptr);
    EXPECT_EQ(list->DisplayCount(), 25);
}

TEST_F(TListTest, LongListsTakeTheFontSizeFromTheCount)
{
    auto list = makeList({1900, 1000}, 30);
    roll(*list, numbers(600));
    // 4000 div 600 + 2 = 8 points, and six digits fit at that size.
    EXPECT_EQ(list->layoutFont().size(), 8);
    EXPECT_TRUE(list->layoutFits());
    EXPECT_TRUE(CoversWithoutEmptyLine(list->Rows(), list->Cols(), 600));

    roll(*list, numbers(1500));
    // 4 points are 5 pixels at 96 dpi; rows = 1000 div round(7.5).
    EXPECT_EQ(list->layoutFont().size(), 4);
    EXPECT_EQ(list->Rows(), 125);
    EXPECT_EQ(list->Cols(), 12);

    // The configured font is kept: a later short round draws large again.
    EXPECT_EQ(list->textFont().size(), 30);
    roll(*list, numbers(3));
    EXPECT_EQ(list->layoutFont().size(), 30);
}

TEST_F(TListTest, TooNarrowListEndsAndStillCoversItsItems)
{
    auto list = makeList({3, 400}, 40);
    roll(*list, numbers(5));
    EXPECT_FALSE(list->layoutFits());
    EXPECT_EQ(list->layoutFont().size(), kMinFontSize);
    EXPECT_TRUE(CoversWithoutEmptyLine(list->Rows(), list->Cols(), 5));

    // Lower than one and a half lines of the font, with over 1000 texts.
    list->resize(800, 4);
    roll(*list, numbers(1200));
    EXPECT_EQ(list->Rows(), 1);
    EXPECT_EQ(list->Cols(), 1200);
}

TEST_F(TListTest, EmptyListShowsOnlyItsBackground)
{
    auto list = makeList({200, 100});
    list->setFillColor(kBlue);
    list->setStratAlpha(50);
    list->setEndAlpha(50);
    list->UpdateOverlay(true);
    ASSERT_TRUE(list->overlayActive());
    const QImage shown = list->RenderToImage();
    const QRgb background = shown.pixel(0, 0);
    EXPECT_EQ(qAlpha(background), 127);
    EXPECT_EQ(inkIn(shown, shown.rect(), background), 0);

    // The same list with an item does show more than its background.
    list->Add(QStringLiteral("888"));
    list->UpdateOverlay(true);
    EXPECT_GT(inkIn(list->RenderToImage(), shown.rect(), background), 0);
    // And its items never reach the scene outside the overlay.
    list->ReleaseOverlay();
    EXPECT_EQ(inkIn(list->RenderToImage(), shown.rect(), background), 0);
}

TEST_F(TListTest, TextCellsFillDownTheFirstColumnAndEmptyCellsAreFilled)
{
    // Five eight-digit texts, too many for one 60-pixel column: 3 rows × 2.
    auto list = makeList({304, 64});
    const QString text = QStringLiteral("12345678");
    roll(*list, {text, text, text, text, text});
    ASSERT_EQ(list->Rows(), 3);
    ASSERT_EQ(list->Cols(), 2);

    // Item 1 (empty) must be at column 0, row 1; item 3 at column 1, row 0.
    list->Clear();
    list->Add(text);
    list->Add(QString());
    list->Add(text);
    list->Add(text);
    list->Add(text);
    list->UpdateOverlay(false);
    const QImage image = list->overlayImage();
    const QRgb blue = qRgb(0, 0, 255);
    // Cells of 150 × 20 from (2, 2); the filled part leaves the spacing.
    auto cell = [](int column, int row) { return QRect(2 + column * 150 + 1, 2 + row * 20 + 1, 148, 18); };
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 3; ++row) {
            const QRect r = cell(column, row);
            EXPECT_EQ(image.pixel(r.left() + 1, r.top() + 1), blue) << column << "," << row;
            EXPECT_EQ(image.pixel(r.right() - 1, r.bottom() - 1), blue) << column << "," << row;
        }
    }
    EXPECT_GT(inkIn(image, cell(0, 0), blue), 20);
    EXPECT_EQ(inkIn(image, cell(0, 1), blue), 0);
    EXPECT_GT(inkIn(image, cell(0, 2), blue), 20);
    EXPECT_GT(inkIn(image, cell(1, 0), blue), 20);
    EXPECT_GT(inkIn(image, cell(1, 1), blue), 20);
    // The sixth cell has no item but keeps its fill.
    EXPECT_EQ(inkIn(image, cell(1, 2), blue), 0);
    // The margin and the spacing stay clear.
    EXPECT_EQ(qAlpha(image.pixel(1, 30)), 0);
    EXPECT_EQ(qAlpha(image.pixel(152, 30)), 0);
}

TEST_F(TListTest, PictureCellsFillAlongTheFirstRowAndMissingPhotosShowTheirText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString green = dir.filePath(QStringLiteral("green.png"));
    const QString red = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(writePicture(green, {80, 40}, Qt::green, "PNG"));
    ASSERT_TRUE(writePicture(red, {80, 40}, Qt::red, "PNG"));

    auto list = makeList({404, 404}, 20);
    list->setPictureMode(true);
    list->setCellAlpha(0);
    list->setCaptionVisible(false);
    list->Add(QStringLiteral("一"), green);
    list->Add(QStringLiteral("张三"), dir.filePath(QStringLiteral("missing.jpg")));
    list->Add(QStringLiteral("三"), red);
    list->Add(QStringLiteral("四"), green);
    list->UpdateOverlay(false);
    ASSERT_EQ(list->Rows(), 2);
    ASSERT_EQ(list->Cols(), 2);
    const QImage image = list->overlayImage();

    // Cells of 200 × 200 from (2, 2); an 80 × 40 picture fits as 195 × 97,
    // centred: rows 53..150 of the cell.
    EXPECT_EQ(image.pixel(102, 102), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(102, 60), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(image.pixel(102, 40)), 0);
    // Row by row: the third item is the first of the second row.
    EXPECT_EQ(image.pixel(102, 302), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(302, 302), qRgb(0, 255, 0));
    // The missing photo: its caption instead, although captions are off.
    const QRect second(202, 2, 198, 198);
    EXPECT_GT(inkIn(image, second, 0), 50);
    // Pictures that are there show no caption: the centre row of the first
    // cell is all picture.
    EXPECT_EQ(inkIn(image, QRect(6, 102, 190, 1), qRgb(0, 255, 0)), 0);

    // With captions on, the text is drawn over the picture too.
    list->setCaptionVisible(true);
    list->UpdateOverlay(false);
    EXPECT_GT(inkIn(list->overlayImage(), QRect(6, 60, 190, 90), qRgb(0, 255, 0)), 20);
}

TEST_F(TListTest, PhotosAreDecodedOncePerRound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList texts;
    QStringList pictures;
    for (int i = 0; i < 30; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        ASSERT_TRUE(writePicture(path, {160, 200}, QColor::fromHsv(i * 12, 200, 200), "JPEG"));
        texts << QString::number(1000 + i);
        pictures << path;
    }
    // A broken photo and a missing one: remembered, not retried every tick.
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 this is no photo");
    }
    texts << QStringLiteral("broken") << QStringLiteral("missing");
    pictures << broken << dir.filePath(QStringLiteral("missing.jpg"));

    auto list = makeList({1200, 700});
    list->setPictureMode(true);
    for (int tick = 0; tick < 12; ++tick) {
        roll(*list, texts, pictures);
    }
    EXPECT_TRUE(list->fastMode());
    const int afterRolling = list->pictureCache().decodeCount();
    EXPECT_LE(afterRolling, 31);
    EXPECT_GE(afterRolling, 30);
    // The stop draws in full quality from the same decoded pictures.
    list->UpdateOverlay(false);
    EXPECT_FALSE(list->fastMode());
    EXPECT_EQ(list->pictureCache().decodeCount(), afterRolling);

    // A photo changed on disk between rounds is read again.
    ASSERT_TRUE(writePicture(pictures[0], {160, 200}, Qt::black, "JPEG"));
    QFileInfo info(pictures[0]);
    QFile touched(pictures[0]);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(info.lastModified().addSecs(5), QFileDevice::FileModificationTime);
    touched.close();
    list->UpdateOverlay(false);
    EXPECT_EQ(list->pictureCache().decodeCount(), afterRolling + 1);
}

TEST_F(TListTest, PortraitFirstPhotoPrefersTallCells)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString portrait = dir.filePath(QStringLiteral("tall.png"));
    const QString landscape = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(writePicture(portrait, {30, 60}, Qt::gray, "PNG"));
    ASSERT_TRUE(writePicture(landscape, {60, 30}, Qt::gray, "PNG"));

    // Only the first item's photo decides the orientation.
    struct TCase
    {
        QString first;
        TGridSize expected;
    };
    for (const TCase& c :
         {TCase{portrait, {1, 4}}, TCase{landscape, {2, 2}}, TCase{dir.filePath(QStringLiteral("none.png")), {2, 2}}}) {
        auto list = makeList({804, 404});
        list->setPictureMode(true);
        list->Add(QStringLiteral("1"), c.first);
        for (int i = 2; i <= 4; ++i) {
            list->Add(QString::number(i), portrait);
        }
        list->UpdateOverlay(true);
        EXPECT_EQ((TGridSize{list->Rows(), list->Cols()}), c.expected) << c.first.toStdString();
    }
}

TEST_F(TListTest, StopShowsTheFullTextsWhenRollingMasksThem)
{
    m_settings.ReplaceEnabled = true;
    m_settings.ReplaceStart = 2;
    m_settings.ReplaceEnd = 5;
    m_settings.ReplaceChar = QStringLiteral("*");

    auto list = makeList({300, 60}, 16);
    roll(*list, {QStringLiteral("13812345678")});
    const QImage masked = list->overlayImage();

    // The draw window's stop with WinnerListNotFormat on.
    list->setFormatNames(false);
    list->UpdateOverlay(false);
    list->setFormatNames(true);
    const QImage stopped = list->overlayImage();

    auto reference = makeList({300, 60}, 16);
    reference->setFormatNames(false);
    reference->Add(QStringLiteral("13812345678"));
    reference->UpdateOverlay(false);
    EXPECT_EQ(stopped, reference->overlayImage());
    EXPECT_NE(stopped, masked);
    // The overlay keeps what was rendered, whatever the switch says now.
    EXPECT_EQ(list->RenderToImage(), reference->RenderToImage());
}

TEST_F(TListTest, OverlayFollowsVisibilityBoundsAndDesignMode)
{
    QWidget scene;
    scene.resize(400, 300);
    TATextImageList* list = makeList({200, 100}).release();
    list->setParent(&scene);
    scene.show();
    list->Add(QStringLiteral("1"));
    list->UpdateOverlay(true);
    EXPECT_TRUE(list->overlayActive());
    EXPECT_FALSE(list->overlayImage().isNull());

    // Resizing drops the overlay and the grid of the old size; with no tick
    // to come (a stopped round), the items are rendered anew at the new size
    // once the event loop runs, and only once for several steps.
    list->resize(210, 100);
    list->resize(220, 100);
    EXPECT_FALSE(list->overlayActive());
    EXPECT_TRUE(list->overlayImage().isNull());
    EXPECT_EQ(list->layoutCount(), TATextImageList::kInvalidCount);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->overlayActive());
    EXPECT_EQ(list->overlayImage().size(), QSize(220, 100));
    EXPECT_GT(inkIn(list->overlayImage(), QRect(0, 0, 220, 100), 0), 10);

    list->move(10, 10);
    EXPECT_FALSE(list->overlayActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->overlayActive());
    // A list that showed no overlay stays without one.
    list->ReleaseOverlay();
    list->move(12, 12);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->overlayActive());
    list->UpdateOverlay(true);

    // Hidden: no overlay, and ticks while hidden make none.
    list->hide();
    EXPECT_FALSE(list->overlayActive());
    list->UpdateOverlay(true);
    EXPECT_FALSE(list->overlayActive());
    list->show();
    list->UpdateOverlay(true);
    EXPECT_TRUE(list->overlayActive());
    // Hiding the whole window keeps it: the element itself did not change.
    scene.hide();
    EXPECT_TRUE(list->overlayActive());
    scene.show();

    // The designer shows the items on the element itself, never an overlay.
    list->ReleaseOverlay();
    list->setDesignMode(true);
    list->UpdateOverlay(false);
    EXPECT_FALSE(list->overlayActive());
    EXPECT_FALSE(list->fastMode());
    EXPECT_GT(inkIn(list->RenderToImage(), QRect(4, 4, 212, 92), 0), 10);
}
