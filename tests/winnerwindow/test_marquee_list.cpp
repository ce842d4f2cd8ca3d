// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinnerWindowFixture.h"

#include "mainwin/ui/TMarqueeList.h"
#include "mainwin/ui/TMarqueeSections.h"

#include <QFile>

#include <tuple>

namespace {

// A failed load is recorded as a non-fatal failure with its error text, and whatever sections were
// filled are still returned.
QList<TMarqueeItem> load(TfrmPublic& data)
{
    QList<TMarqueeItem> sections;
    QString error;
    EXPECT_TRUE(TMarqueeSections::Load(*data.database(), data.prizes(), data.settings(), &sections, &error))
        << error.toStdString();
    return sections;
}

bool isColour(QRgb pixel, QColor colour)
{
    // The match is exact and requires a fully opaque pixel; the alpha of colour is ignored.
    return qAlpha(pixel) == 255 && qRed(pixel) == colour.red() && qGreen(pixel) == colour.green()
        && qBlue(pixel) == colour.blue();
}

// True when some pixel of the rectangle differs from colour: something was
// drawn over the cell's fill.
bool drawnOver(const TMarqueePicture& picture, const QRect& box, QColor colour)
{
    // QRect's bottom() and right() are inclusive, so every pixel of the box is checked; the scan
    // stops at the first pixel that differs.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!isColour(picture.pixel(x, y), colour)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST_F(WinnerWindowTest, SectionsFollowPrizeOrderAndSkipPrizesWithoutValidWinners)
{
    addPrize(QStringLiteral("一等奖"), QStringLiteral("电视机"), 2, 2);
    // The second prize gets no winners, so it produces no section, and the list goes straight from
    // the first prize to the third.
    addPrize(QStringLiteral("二等奖"), QString(), 3, 0);
    addPrize(QStringLiteral("三等奖"), QStringLiteral("优盘"), 3, 3);
    // Stored out of prize order: the list still follows the prizes.
    addWinners(2, {QStringLiteral("13800001111"), QStringLiteral("13800002222"), QStringLiteral("13800003333")});
    addWinners(0, {QStringLiteral("张三"), QStringLiteral("李四")}, {QStringLiteral("/p/zs.jpg")});
    // An invalidated winner disappears from the list.
    QList<TWinnerListRow> rows;
    TWinnerStore store(*m_data->database());
    // An empty filter is passed so that every stored row is returned, letting the loop find the
    // row of one number by its plain form.
    ASSERT_TRUE(store.winnerListRows({}, &rows));
    for (const TWinnerListRow& row : rows) {
        if (row.PlainNumber == u"13800002222") {
            ASSERT_TRUE(store.setWinnerInvalid(row.ID, true));
        }
    }
    // Masking positions 4 to 7 turns 13800001111 into 138****1111; with the same settings the
    // two-character names come out as 张*, as the expected lists show.
    settings().ReplaceEnabled = true;
    settings().ReplaceStart = 4;
    settings().ReplaceEnd = 7;
    settings().WinnerListRecNo = true;

    const QList<TMarqueeItem> sections = load(*m_data);
    ASSERT_EQ(sections.size(), 2);
    // The count in the title is the number of valid winners listed, 2, not the prize total of 3
    // set by addPrize.
    EXPECT_EQ(sections[0].Title, QStringLiteral("一等奖2名(奖品:电视机)"));
    // Record numbers start again at 1 in each section.
    EXPECT_EQ(sections[0].Names, (QStringList{QStringLiteral("(1)张*"), QStringLiteral("(2)李*")}));
    // The second winner of the first prize was given no photo, so its entry is an empty string and
    // the list stays aligned with Names.
    EXPECT_EQ(sections[0].PictureFiles, (QStringList{QStringLiteral("/p/zs.jpg"), QString()}));
    EXPECT_EQ(sections[1].Title, QStringLiteral("三等奖2名(奖品:优盘)"));
    EXPECT_EQ(sections[1].Names, (QStringList{QStringLiteral("(1)138****1111"), QStringLiteral("(2)138****3333")}));

    // Turning off formatting brings back the full numbers, and turning off record numbers drops
    // the (n) prefixes.
    settings().WinnerListNotFormat = true;
    settings().WinnerListRecNo = false;
    EXPECT_EQ(load(*m_data)[1].Names, (QStringList{QStringLiteral("13800001111"), QStringLiteral("13800003333")}));
}

TEST_F(WinnerWindowTest, WithoutWinnersTheOnlySectionSaysSo)
{
    addPrize(QStringLiteral("一等奖"), QStringLiteral("电视机"), 2, 0);
    const QList<TMarqueeItem> sections = load(*m_data);
    ASSERT_EQ(sections.size(), 1);
    // With no winners at all the single section carries only a placeholder title and no names.
    EXPECT_EQ(sections[0].Title, QStringLiteral("当前中奖名单无记录"));
    EXPECT_TRUE(sections[0].Names.isEmpty());

    // It still measures to a title bar and a half-height empty row.
    TMarqueeList list;
    list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
    // The third argument is a blank margin above and below the content: the height check below
    // adds it twice, and sectionTop(0) in later tests equals it.
    list.Build(sections, 600, 300);
    const TMarqueeItem& s = list.sections().first();
    EXPECT_GT(s.TitleHeight, 20);
    // An empty section still gets one row, half the title's height, so it keeps a visible height.
    EXPECT_EQ(s.RowHeight, s.TitleHeight / 2);
    EXPECT_EQ(s.Rows, 1);
    EXPECT_EQ(list.contentHeight(), s.TitleHeight + s.RowHeight);
    EXPECT_EQ(list.height(), list.contentHeight() + 2 * 300);
}

TEST_F(WinnerWindowTest, AfterEachPrizeOnlyTheLatestPrizeIsListed)
{
    addPrize(QStringLiteral("一等奖"), QString(), 1, 1);
    addPrize(QStringLiteral("二等奖"), QString(), 2, 1);
    addWinners(0, {QStringLiteral("A1")});
    addWinners(1, {QStringLiteral("B1")});

    struct Case
    {
        quint8 kind;
        int secondDrawn;
        bool latestOnly;
    };
    // Per the table, kind 0 lists both prizes; kind 1 lists only the latest once the second
    // prize's drawn count reaches its total of 2; kind 2 does so only while it falls short.
    for (const Case c : {Case{0, 1, false}, Case{1, 2, true}, Case{2, 1, true}, Case{2, 2, false}}) {
        settings().WinnerListKind = c.kind;
        m_data->prizes()[1].Accumul = c.secondDrawn;
        EXPECT_EQ(TMarqueeSections::LatestPrizeOnly(settings(), m_data->prizes()), c.latestOnly) << int(c.kind);
        const QList<TMarqueeItem> sections = load(*m_data);
        ASSERT_EQ(sections.size(), c.latestOnly ? 1 : 2) << int(c.kind);
        // Whichever case applies, the last section is the latest prize, the one whose winner is
        // B1.
        EXPECT_EQ(sections.last().Names, QStringList{QStringLiteral("B1")});
    }
}

TEST(MarqueeSections, TitleFormats)
{
    TPrize prize;
    prize.Prize = QStringLiteral("特等奖");
    prize.PrizeName = QStringLiteral("汽车");
    // A copy with the item cleared checks that an empty item drops the bracketed part entirely.
    TPrize noItem = prize;
    noItem.PrizeName.clear();

    struct Case
    {
        quint8 format;
        const char* sceneTextOption;
        const TPrize* prize;
        const char16_t* expected;
    };
    // Per the table, format 0 shows count and item, 1 the count only, 2 the item only, and 3 the
    // title alone; a 1 in the second or third character of the scene option (for formats 0 and 2)
    // drops the item label, while a 1 in the first leaves it.
    const Case cases[] = {
        {0, "", &prize, u"特等奖3名(奖品:汽车)"},
        {1, "", &prize, u"特等奖3名"},
        {2, "", &prize, u"特等奖(奖品:汽车)"},
        {3, "", &prize, u"特等奖"},
        {0, "010", &prize, u"特等奖3名(汽车)"},
        {2, "001", &prize, u"特等奖(汽车)"},
        {2, "100", &prize, u"特等奖(奖品:汽车)"},
        {0, "", &noItem, u"特等奖3名"},
        {2, "", &noItem, u"特等奖"},
    };
    for (const Case& c : cases) {
        // A fresh settings object per case, so only the format and the scene option differ from
        // the defaults.
        TSystemSettings s;
        s.WinnerTitleFormat = c.format;
        s.SceneTextOption = QString::fromLatin1(c.sceneTextOption);
        // The count is passed in directly as 3; it becomes the "3名" part of the title.
        EXPECT_EQ(TMarqueeSections::SectionTitle(*c.prize, 3, s), QString::fromUtf16(c.expected))
            << int(c.format) << " " << c.sceneTextOption;
    }
}

TEST_F(WinnerWindowTest, FiveNamesInTwoColumnsMakeThreeRowsWithTheLastCellFilledButEmpty)
{
    const QColor green(0, 255, 0);
    settings().WinnerListMaxCols = 2;
    settings().WinnerListStyle = 3; // every cell in colour 1
    // WinnerListAlpha1 of 100 gives fully opaque fills, since isColour below demands alpha 255.
    settings().WinnerListColor1 = 0x00FF00;
    settings().WinnerListAlpha1 = 100;
    TMarqueeItem section;
    section.Title = QStringLiteral("一等奖");
    section.Names = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
                     QStringLiteral("戊")};
    section.PictureFiles = QStringList(5, QString());

    TMarqueeList list;
    list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
    list.Build({section}, 800, 200);
    const TMarqueeItem& s = list.sections().first();
    EXPECT_EQ(s.Columns, 2);
    // Five names in two columns round up to three rows, the last holding one name and one empty
    // cell.
    EXPECT_EQ(s.Rows, 3);
    EXPECT_EQ(s.NameCount, 5);
    EXPECT_EQ(s.Names.size(), 5) << "kept: strips are painted when they first show";
    // The first section starts right after the 200-pixel blank margin given to Build.
    EXPECT_EQ(list.sectionTop(0), 200);

    // cellRect takes section, row and column; each rectangle is shrunk by one pixel so its edges
    // are not tested.
    const QRect lastName = list.cellRect(0, 2, 0).toRect().adjusted(1, 1, -1, -1);
    const QRect emptyCell = list.cellRect(0, 2, 1).toRect().adjusted(1, 1, -1, -1);
    // The 800-pixel width splits into two 400-pixel columns, so the second column starts at x 400,
    // plus the one-pixel inset.
    EXPECT_EQ(emptyCell.left(), 401);
    EXPECT_TRUE(drawnOver(list.picture(), lastName, green)) << "the fifth name sits in the first column";
    EXPECT_FALSE(drawnOver(list.picture(), emptyCell, green)) << "the cell after the last name is only filled";
    // Above the list and below it the picture is see-through.
    EXPECT_EQ(list.picture().pixel(400, 100), 0u);
    // 100 pixels inside the top margin and inside the bottom margin, both fully transparent.
    EXPECT_EQ(list.picture().pixel(400, list.height() - 100), 0u);
}

TEST_F(WinnerWindowTest, CellFillStylesAlternateByRowColumnOrBoth)
{
    const QColor one(255, 0, 0);
    const QColor two(0, 0, 255);
    // Colours are stored with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
    settings().WinnerListColor1 = 0x0000FF; // Windows colours: red in the low byte
    settings().WinnerListColor2 = 0xFF0000;
    settings().WinnerListAlpha1 = 100;
    settings().WinnerListAlpha2 = 100;
    settings().WinnerListMaxCols = 2;
    TMarqueeItem section;
    section.Title = QStringLiteral("奖");
    section.Names = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};

    struct Case
    {
        quint8 style;
        QColor cells[4]; // r0c0, r0c1, r1c0, r1c1
    };
    // Per the table, style 0 alternates colours by row, 1 by column, 2 in a checker pattern; 3
    // uses only colour 1 and 4 only colour 2.
    const Case cases[] = {
        {0, {one, one, two, two}}, {1, {one, two, one, two}}, {2, {one, two, two, one}},
        {3, {one, one, one, one}}, {4, {two, two, two, two}},
    };
    for (const Case& c : cases) {
        settings().WinnerListStyle = c.style;
        TMarqueeList list;
        list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
        list.Build({section}, 600, 100);
        for (int i = 0; i < 4; ++i) {
            // Cell i of the four is at row i / 2 and column i % 2, matching the order of
            // Case::cells.
            const QRectF cell = list.cellRect(0, i / 2, i % 2);
            // A corner of the cell, away from the centred name.
            EXPECT_TRUE(isColour(list.picture().pixel(int(cell.left()) + 3, int(cell.top()) + 2), c.cells[i]))
                << "style " << int(c.style) << " cell " << i;
        }
    }
    settings().WinnerListStyle = 5;
    TMarqueeList list;
    list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
    list.Build({section}, 600, 100);
    const QRectF cell = list.cellRect(0, 0, 0);
    // Style 5 leaves cells unfilled, so a cell corner stays fully transparent.
    EXPECT_EQ(qAlpha(list.picture().pixel(int(cell.left()) + 3, int(cell.top()) + 2)), 0);
}

TEST_F(WinnerWindowTest, PictureModeFitsPhotosAndCaptionsOnlyWhatHasNoPhoto)
{
    const QString blue = writePicture(QStringLiteral("blue.png"), QSize(40, 30), QColor(0, 0, 255));
    // The file exists but holds text, so it cannot be read as a picture, unlike missing.png, which
    // does not exist at all.
    const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    settings().LotteryDispMode = 1;
    settings().WinnerListImageWidth = 120;
    settings().WinnerListCaptionVisible = false;
    settings().WinnerListStyle = 5;
    TMarqueeItem section;
    section.Title = QStringLiteral("一等奖");
    section.Names = {QStringLiteral("有照片"), QStringLiteral("坏照片"), QStringLiteral("无照片")};
    section.PictureFiles = {blue, broken, m_dir.filePath(QStringLiteral("missing.png"))};

    TMarqueeList list;
    list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
    list.Build({section}, 600, 100);
    const TMarqueeItem& s = list.sections().first();
    EXPECT_EQ(s.CellWidth, 120);
    EXPECT_EQ(s.Columns, 3); // 600 div (120 + 20) = 4, but only three names
    // The row height comes from the photo's proportions at the set width: 120 × 30 / 40 = 90.
    EXPECT_EQ(s.RowHeight, 90); // 120 × 30 div 40, taller than the name

    // The photo is fitted into the 200 × 90 cell: 120 × 90, centred.
    const QRectF cell = list.cellRect(0, 0, 0);
    // The cell is 600 / 3 = 200 wide; scaling 40 × 30 by min(200 / 40, 90 / 30) = 3 gives 120 ×
    // 90, centred at x = (200 − 120) / 2 = 40.
    EXPECT_EQ(TMarqueeList::FitIntoCell(QSizeF(40, 30), cell), QRectF(40, cell.top(), 120, 90));
    EXPECT_TRUE(isColour(list.picture().pixel(100, int(cell.center().y())), QColor(0, 0, 255)));
    // x 20 lies left of the photo, which starts at 40, and style 5 leaves the rest of the cell
    // transparent.
    EXPECT_EQ(qAlpha(list.picture().pixel(20, int(cell.center().y()))), 0) << "beside the photo";
    // No caption over the photo; the unreadable and the missing photo show their names.
    for (int c = 0; c < 3; ++c) {
        const QRect box = list.cellRect(0, 0, c).toRect();
        bool text = false;
        for (int y = box.top(); y <= box.bottom() && !text; ++y) {
            for (int x = box.left(); x <= box.right() && !text; ++x) {
                const QRgb p = list.picture().pixel(x, y);
                // Text is detected as any opaque, near-white pixel; the blue photo never matches,
                // so only cells drawing their names pass.
                text = qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 200;
            }
        }
        EXPECT_EQ(text, c != 0) << "cell " << c;
    }
}

TEST_F(WinnerWindowTest, TopAndBottomPicturesSpanTheWidthAtTheirProportions)
{
    // The bare name top.png in the settings is expected to be found under Media/Custom of the
    // program folder, which the look is given as its custom media path.
    writePicture(QStringLiteral("Media/Custom/top.png"), QSize(200, 50), QColor(255, 0, 0));
    settings().WinnerTopPicture = QStringLiteral("top.png");
    settings().WinnerBottomPicture = QStringLiteral("nothing-here.png");
    TMarqueeItem section;
    section.Title = QStringLiteral("一等奖");
    section.Names = {QStringLiteral("甲")};

    TMarqueeList list;
    list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
    list.Build({section}, 600, 100);
    // The top picture is scaled to the full 600-pixel width, so its height becomes 600 × 50 / 200
    // = 150; the missing bottom picture takes no height.
    EXPECT_EQ(list.topPictureHeight(), 150);
    EXPECT_EQ(list.bottomPictureHeight(), 0);
    EXPECT_EQ(list.sectionTop(0), 100 + 150);
    // The centre of the top picture: margin 100 plus half of its 150 pixels.
    EXPECT_TRUE(isColour(list.picture().pixel(300, 100 + 75), QColor(255, 0, 0)));
    const TMarqueeItem& s = list.sections().first();
    // The content height includes the top picture, not only the section.
    EXPECT_EQ(list.contentHeight(), 150 + s.TitleHeight + s.RowHeight);
}

TEST_F(WinnerWindowTest, TenThousandWinnersPaintOnlyTheStripsThatShow)
{
    const QColor green(0, 255, 0);
    settings().WinnerListStyle = 3;
    settings().WinnerListColor1 = 0x00FF00;
    settings().WinnerListAlpha1 = 100;
    settings().WinnerListMaxCols = 4;
    TMarqueeItem section;
    section.Title = QStringLiteral("阳光普照奖");
    for (int i = 0; i < 10000; ++i) {
        // Names are padded to five digits, so all 10000 have the same length.
        section.Names << QStringLiteral("中奖者%1").arg(i, 5, 10, QLatin1Char('0'));
    }
    section.PictureFiles = QStringList(section.Names.size(), QString());

    TMarqueeList list;
    list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
    // Four columns give 10000 / 4 = 2500 rows, numbered 0 to 2499.
    list.Build({section}, 800, 600);
    const TMarqueePicture& picture = list.picture();
    // A list this tall is drawn lazily in strips, and Build itself paints none of them.
    ASSERT_TRUE(picture.lazy());
    ASSERT_GT(picture.stripCount(), 20);
    EXPECT_EQ(picture.stripsPainted(), 0) << "nothing is painted before it shows";
    EXPECT_EQ(picture.byteCount(), 0);

    // A name far down the list: its strip is painted when read, the name
    // inside its green cell, the cell beside the last name filled but empty.
    const QRect far = list.cellRect(0, 2000, 1).toRect().adjusted(1, 1, -1, -1);
    // Reading pixels of row 2000 paints its strip; the cell may straddle a strip boundary, hence
    // one or two strips.
    EXPECT_TRUE(drawnOver(picture, far, green));
    EXPECT_GE(picture.stripsPainted(), 1);
    EXPECT_LE(picture.stripsPainted(), 2);
    const QRect last = list.cellRect(0, 2499, 3).toRect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE(drawnOver(picture, last, green));
    // Ten pixels above the bottom lie in the transparent bottom margin.
    EXPECT_EQ(picture.pixel(400, list.height() - 10), 0u);

    // Scrolling through the whole list keeps only a few strips in memory, and
    // a strip dropped on the way shows the same when it comes back.
    const QRgb before = picture.pixel(far.center().x(), far.center().y());
    QImage frame(800, 600, QImage::Format_ARGB32_Premultiplied);
    // Drawing the whole height in 600-row steps reads every strip once.
    for (int y = 0; y < list.height(); y += 600) {
        QPainter p(&frame);
        picture.drawPart(p, 0, y, 600);
    }
    // Four bytes per pixel, the same as the ARGB32 frame.
    const qint64 stripBytes = qint64(800) * TMarqueePicture::kStripHeight * 4;
    // Even after every strip has been read, no more than kLazyStrips strips are held at once.
    EXPECT_LE(picture.byteCount(), TMarqueePicture::kLazyStrips * stripBytes);
    // The strip with row 2000 has been dropped and painted again by now, and must read the same
    // pixel as before.
    EXPECT_EQ(picture.pixel(far.center().x(), far.center().y()), before);
    EXPECT_TRUE(drawnOver(picture, far, green));
}

TEST_F(WinnerWindowTest, CellWidthIsTheWidestNameLaidOut)
{
    TMarqueeItem section;
    section.Title = QStringLiteral("一等奖");
    section.Names = {QStringLiteral("李"),          QStringLiteral("WWWWWWW"),    QStringLiteral("iiiiiiiiiiiiii"),
                     QStringLiteral("13800001111"), QStringLiteral("欧阳娜娜娜"), QStringLiteral("(12)张*")};
    section.PictureFiles = QStringList(section.Names.size(), QString());
    TMarqueeList list;
    list.setLook(TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath));
    list.Build({section}, 1600, 600);

    TAFont renderer;
    renderer.setEffect(list.look().ListEffect);
    // A 1×1 image serves only as the paint device that MeasureText measures against.
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    int widest = 0;
    for (const QString& name : section.Names) {
        // Each name is measured with the same font and effect as the list, and the widest result
        // is what CellWidth must equal.
        widest = std::max(widest, renderer.MeasureText(&device, name, list.look().ListFont, 0, 0).width());
    }
    EXPECT_EQ(list.sections().first().CellWidth, widest);
}

TEST(MarqueePicture, BandsAcrossStripsAndPartialCopies)
{
    TMarqueePicture picture;
    const int strip = TMarqueePicture::kStripHeight;
    // Four strips: three full ones and a last one only 10 rows high.
    picture.reset(50, 3 * strip + 10);
    // A band over a strip boundary lands in both strips.
    picture.paintBand(strip - 5, strip + 5, [&](QPainter& p) { p.fillRect(QRect(0, strip - 5, 50, 10), Qt::red); });
    EXPECT_EQ(picture.pixel(10, strip - 5), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(10, strip + 4), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(10, strip + 5), 0u);
    EXPECT_EQ(picture.pixel(10, strip - 6), 0u);
    // Strips nothing was painted on take no memory.
    EXPECT_EQ(picture.byteCount(), qint64(2) * 50 * strip * 4);

    QImage frame(50, 20, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::blue);
    QPainter p(&frame);
    // Rows strip − 10 to strip + 9 are copied to frame rows 0 to 19, so the red rows land at 5 to
    // 14.
    picture.drawPart(p, 0, strip - 10, 20);
    p.end();
    // Transparent picture pixels leave the blue fill below showing through.
    EXPECT_EQ(frame.pixel(5, 4), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(5, 14), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(5, 15), qRgb(0, 0, 255));
}

TEST(MarqueePicture, PackedStripsReadTheSameAndStayFew)
{
    TMarqueePicture picture;
    const int strip = TMarqueePicture::kStripHeight;
    const int strips = 12;
    picture.reset(200, strips * strip);
    // A band per strip in its own colour, plus one row across a boundary.
    for (int i = 0; i < strips; ++i) {
        picture.paintBand(i * strip, (i + 1) * strip, [&](QPainter& p) {
            // Each band fills rows 100 to 149 of its own strip, leaving rows such as 10
            // transparent.
            p.fillRect(QRect(0, i * strip + 100, 200, 50), QColor(20 * i, 255 - 20 * i, 90));
        });
    }
    // The yellow row of 8 pixels crosses the boundary between strips 2 and 3, so packing must keep
    // bands that span two strips.
    picture.paintBand(3 * strip - 4, 3 * strip + 4,
                      [&](QPainter& p) { p.fillRect(QRect(0, 3 * strip - 4, 200, 8), Qt::yellow); });

    const auto render = [&](int from) {
        QImage frame(200, 300, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        QPainter p(&frame);
        picture.drawPart(p, 0, from, 300);
        return frame;
    };
    // A 300-row window from 150 rows above that boundary, taken before packing, is the reference
    // image.
    const QImage before = render(3 * strip - 150);
    const qint64 plain = picture.byteCount();

    picture.Pack(plain); // within budget: nothing changes
    EXPECT_FALSE(picture.packed());
    // Half the plain size is over budget, so the strips are packed and then take under a tenth of
    // the plain memory.
    picture.Pack(plain / 2);
    ASSERT_TRUE(picture.packed());
    EXPECT_LT(picture.byteCount(), plain / 10);

    EXPECT_EQ(render(3 * strip - 150), before);
    // Every strip must still read its own band colour at row 120 and transparency at row 10 after
    // packing.
    for (int i = 0; i < strips; ++i) {
        EXPECT_EQ(picture.pixel(7, i * strip + 120), QColor(20 * i, 255 - 20 * i, 90).rgb()) << i;
        EXPECT_EQ(picture.pixel(7, i * strip + 10), 0u) << i;
    }
    // After reading every strip only the last few stay unpacked.
    const qint64 stripBytes = qint64(200) * strip * 4;
    // Reading a strip unpacks it, but only the last kUnpackedStrips stay plain; the rest remain
    // packed.
    EXPECT_LE(picture.byteCount(), TMarqueePicture::kUnpackedStrips * stripBytes + plain / 10);
}

TEST(MarqueePicture, ATallListIsPackedWhileItIsPainted)
{
    // Plain pixels of this picture would exceed the budget.
    const int width = 2000;
    const int strip = TMarqueePicture::kStripHeight;
    // Integer division rounds down, so the extra 4 strips put the plain picture more than three
    // strips over the budget.
    const int strips = int(TMarqueePicture::kDefaultBudget / (qint64(width) * strip * 4)) + 4;
    TMarqueePicture picture;
    picture.reset(width, strips * strip);
    qint64 most = 0;
    for (int y = 0; y < strips * strip; y += 64) {
        // Bands are 64 rows with only 40 filled, green for even bands and red for odd ones; the
        // peak memory is tracked after each band.
        picture.paintBand(y, y + 64,
                          [&](QPainter& p) { p.fillRect(QRect(0, y, width, 40), (y / 64) % 2 ? Qt::red : Qt::green); });
        most = std::max(most, picture.byteCount());
    }
    picture.Pack();
    ASSERT_TRUE(picture.packed());
    // Never more than the strip being painted and the one before it plain.
    EXPECT_LT(most, qint64(3) * width * strip * 4);
    EXPECT_EQ(picture.pixel(5, 10), QColor(Qt::green).rgb());
    EXPECT_EQ(picture.pixel(5, 64 + 10), QColor(Qt::red).rgb());
    EXPECT_EQ(picture.pixel(5, (strips - 1) * strip + 64 * 3 + 10), QColor(Qt::red).rgb());
    // Row 50 falls in the unfilled part of the first band, below its 40 green rows.
    EXPECT_EQ(picture.pixel(5, 50), 0u);
}

// The cell width is found without laying out every name of a long list: it
// must still be what laying out each name gives, wherever the widest stands,
// whatever script, kerning, blanks or line breaks the names hold.
TEST_F(WinnerWindowTest, CellWidthMatchesLayingOutEveryName)
{
    QStringList phones;
    for (int i = 0; i < 300; ++i) {
        // Eleven-digit numbers; the extra name 13900000000-8 is longer and comes last.
        phones << QStringLiteral("139%1").arg(i, 8, 10, QChar(u'0'));
    }
    QStringList chinese;
    for (int i = 0; i < 300; ++i) {
        // Two characters each, with 三 added to every third, so widths vary across the list.
        chinese << QString(QChar(0x4E00 + i)) + QChar(0x5F20 + i % 50) + (i % 3 ? QString() : QStringLiteral("三"));
    }
    const struct
    {
        const char* what;
        QStringList names;
    } lists[] = {
        {"a longer number last", phones + QStringList{QStringLiteral("13900000000-8")}},
        {"a four-character name last", chinese + QStringList{QStringLiteral("欧阳娜娜")}},
        {"kerned Latin last", chinese + QStringList{QStringLiteral("AVAWAY To")}},
        {"trailing blanks", chinese + QStringList{QStringLiteral("李四            ")}},
        {"combining marks and Arabic",
         chinese + QStringList{QStringLiteral("Zoe\u0308 A\u0308mma\u0308"), QStringLiteral("محمد علي")}},
        {"an emoji and full-width digits",
         chinese + QStringList{QStringLiteral("🎉张三🎉"), QStringLiteral("１２３４５")}},
        {"a line break", chinese + QStringList{QStringLiteral("王\n五五五五五五")}},
        {"mixed scripts",
         QStringList{QStringLiteral("Li Si 李四"), QStringLiteral("Ωμέγα"), QStringLiteral("Иван Петров")}},
    };
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Every list is checked with and without an outline and in two font families, four
    // combinations in all.
    for (const bool outline : {false, true}) {
        const TMarqueeLook look = TMarqueeLook::FromSettings(settings(), m_data->paths().CustomMediaPath);
        for (const QString& family : {look.ListFont.name(), QStringLiteral("DejaVu Sans")}) {
            TMarqueeLook l = look;
            l.ListFont.setName(family);
            l.ListEffect.outline().setEnabled(outline);
            TAFont reference;
            reference.setEffect(l.ListEffect);
            for (const auto& c : lists) {
                SCOPED_TRACE(std::string(c.what) + " in " + family.toStdString() + (outline ? " outlined" : ""));
                int widest = 0;
                for (const QString& name : c.names) {
                    // The reference width comes from measuring every name, the work that Build is
                    // expected to shortcut.
                    widest = std::max(widest, reference.MeasureText(&device, name, l.ListFont, 0, 0).width());
                }
                TMarqueeItem section;
                section.Title = QStringLiteral("一等奖");
                section.Names = c.names;
                TMarqueeList list;
                list.setLook(l);
                list.Build({section}, 1536, 648);
                EXPECT_EQ(list.sections().first().CellWidth, widest);

                // The widest first instead of last: the same grid (the row
                // height follows the first name, as it always has).
                section.Names.prepend(section.Names.takeLast());
                TMarqueeList reordered;
                reordered.setLook(l);
                reordered.Build({section}, 1536, 648);
                const TMarqueeItem& a = list.sections().first();
                const TMarqueeItem& b = reordered.sections().first();
                // Cell width, columns and rows are compared together as one tuple.
                EXPECT_EQ(std::tie(a.CellWidth, a.Columns, a.Rows), std::tie(b.CellWidth, b.Columns, b.Rows));
            }
        }
    }
}
