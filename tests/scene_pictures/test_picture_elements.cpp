// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureTestUtil.h"

#include "render/ui/TAImage.h"
#include "render/ui/TBImage.h"

#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureTest;

namespace {

// Pure primaries and yellow differ widely in every channel, so sameColor can tell each quadrant
// and each hue shift apart.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

// Gives each test a temporary folder with a Template subfolder registered as the template folder,
// and points system picture lookups at the Media/Systems folder under runFolder().
class PictureElementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp stops the test body from running, so no test writes into an
        // invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        m_templates = m_dir.filePath(QStringLiteral("Template"));
        QDir().mkpath(m_templates);
        // SetTemplateFolder is static, so the setting outlives this test object; TearDown resets
        // it to an empty string.
        TAPictureControl::SetTemplateFolder(m_templates);
        // Design badges come from the shipped system pictures, when built.
        const QString systems = runFolder() + QStringLiteral("/Media/Systems/");
        TPictureSource source;
        // The lambda captures the folder by value because the local string is gone once SetUp
        // returns.
        source.systemFile = [systems](const QString& name) -> QString { return systems + name; };
        TAGraphicControl::SetPictureSource(source);
    }
    void TearDown() override { TAPictureControl::SetTemplateFolder(QString()); }

    QString folder() const { return m_dir.path(); }

    QTemporaryDir m_dir;
    QString m_templates;
};

// One PlacePicture case, its inputs and the expected picture rectangle in element coordinates.
// fitMode 0 picks whichever dimension fits; 1 and 2 force width or height.
struct PlacementCase
{
    QSize picture;
    QSize client;
    bool stretch;
    bool proportional;
    int fitMode;
    QRect expected;
};

} // namespace

TEST(PicturePlacement, FollowsStretchProportionalAndFitMode)
{
    // Worked numbers: 400x300 into 200x200, proportional, halves to 200x150, centred at y = (200 -
    // 150) / 2 = 25. Into 200x100 the width fit would be 150 high, so the height decides: 400 *
    // 100 / 300 = 133 wide at x = (200 - 133) / 2 = 33. Forcing width (mode 1) gives 200x150 at y
    // = (100 - 150) / 2 = -25. Forcing height (mode 2) gives 266 wide at x = -33.
    const PlacementCase cases[] = {
        // Larger landscape picture, proportional only: fitted and centred.
        {{400, 300}, {200, 200}, false, true, 0, {0, 25, 200, 150}},
        // Stretch without proportional fills the element.
        {{400, 300}, {200, 200}, true, false, 0, {0, 0, 200, 200}},
        // Smaller picture without stretch keeps its size, centred.
        {{100, 100}, {200, 200}, false, false, 0, {50, 50, 100, 100}},
        // Proportional alone never enlarges a smaller picture.
        {{100, 50}, {200, 200}, false, true, 0, {50, 75, 100, 50}},
        // Stretch with proportional enlarges keeping the aspect.
        {{100, 50}, {200, 200}, true, true, 0, {0, 50, 200, 100}},
        // Landscape whose width fit overflows the height: fitted by height.
        {{400, 300}, {200, 100}, false, true, 0, {33, 0, 133, 100}},
        // Portrait picture: fitted by height, or by width when that overflows.
        {{300, 400}, {200, 200}, false, true, 0, {25, 0, 150, 200}},
        {{300, 400}, {100, 200}, false, true, 0, {0, 33, 100, 133}},
        // Fit modes force one dimension even when the other overflows.
        {{400, 300}, {200, 100}, true, true, 1, {0, -25, 200, 150}},
        {{400, 300}, {200, 200}, true, true, 2, {-33, 0, 266, 200}},
        // A larger picture without either flag is cut, not scaled.
        {{400, 300}, {200, 200}, false, false, 0, {-100, -50, 400, 300}},
    };
    for (const PlacementCase& c : cases) {
        // The streamed text names the failing case, since the loop shares a single test.
        EXPECT_EQ(TACustomImage::PlacePicture(c.picture, c.client, c.stretch, c.proportional, c.fitMode), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " in " << c.client.width() << "x" << c.client.height()
            << " stretch " << c.stretch << " proportional " << c.proportional << " fit " << c.fitMode;
    }
}

TEST_F(PictureElementTest, DrawsTheFittedPictureCentred)
{
    TAImage image;
    image.resize(200, 200);
    image.setProportional(true);
    image.setPictureName(save(solid(400, 300, kRed), folder(), QStringLiteral("wide.png")));
    ASSERT_FALSE(image.picture().isNull());
    EXPECT_EQ(image.PictureRect(), QRect(0, 25, 200, 150));

    const QImage shot = image.RenderToImage();
    // The picture spans rows 25 to 174. Rows 20 and 180 lie outside it and must stay transparent,
    // while rows 30 and 170 and the left edge at x = 1 lie inside.
    EXPECT_EQ(qAlpha(shot.pixel(100, 20)), 0);
    EXPECT_TRUE(sameColor(colorAt(shot, 100, 30), kRed));
    EXPECT_TRUE(sameColor(colorAt(shot, 1, 170), kRed));
    EXPECT_EQ(qAlpha(shot.pixel(100, 180)), 0);
}

TEST_F(PictureElementTest, RotationAndMirroringTurnAboutTheCentre)
{
    const QString file = save(quadrants(200, 200, kRed, kGreen, kBlue, kYellow), folder(), QStringLiteral("q.png"));
    struct Case
    {
        int angle;
        bool horz;
        bool vert;
        QColor tl, tr, bl, br;
    };
    // The unturned row fixes the quadrant order red, green, blue, yellow. A 90 degree turn moves
    // bottom-left to top-left, which makes it clockwise. With mirroring, green, red, yellow, blue
    // turned clockwise gives yellow, green, blue, red.
    const Case cases[] = {
        {0, false, false, kRed, kGreen, kBlue, kYellow},
        {0, true, false, kGreen, kRed, kYellow, kBlue},
        {0, false, true, kBlue, kYellow, kRed, kGreen},
        {90, false, false, kBlue, kRed, kYellow, kGreen},
        {180, false, false, kYellow, kBlue, kGreen, kRed},
        // Mirrored first, then turned: a reflection across the diagonal.
        {90, true, false, kYellow, kGreen, kBlue, kRed},
    };
    for (const Case& c : cases) {
        TAImage image;
        image.resize(200, 200);
        image.setPictureName(file);
        image.setRotateAngle(c.angle);
        image.setHorzMirror(c.horz);
        image.setVertMirror(c.vert);
        const QImage shot = image.RenderToImage();
        const QString label = QStringLiteral("angle %1 horz %2 vert %3").arg(c.angle).arg(c.horz).arg(c.vert);
        // Each quadrant is sampled at its centre, 50 pixels from any boundary, so edge smoothing
        // cannot blur the result.
        EXPECT_TRUE(sameColor(colorAt(shot, 50, 50), c.tl)) << label.toStdString() << " top-left";
        EXPECT_TRUE(sameColor(colorAt(shot, 150, 50), c.tr)) << label.toStdString() << " top-right";
        EXPECT_TRUE(sameColor(colorAt(shot, 50, 150), c.bl)) << label.toStdString() << " bottom-left";
        EXPECT_TRUE(sameColor(colorAt(shot, 150, 150), c.br)) << label.toStdString() << " bottom-right";
    }
}

TEST_F(PictureElementTest, AutoSizeTakesThePictureSizeAndKeepsThePlace)
{
    TAImage image;
    image.move(30, 40);
    image.setPictureName(save(solid(64, 48, kRed), folder(), QStringLiteral("small.png")));
    // Loading alone does not resize. Only AutoSize applies the picture size.
    EXPECT_EQ(image.size(), TACustomImage::kDefaultSize);
    image.setAutoSize(true);
    // Only the size changes; the top-left corner stays at (30, 40).
    EXPECT_EQ(image.geometry(), QRect(30, 40, 64, 48));

    // A missing picture leaves the size alone.
    image.setPictureName(QStringLiteral("/no/such/missing.png"));
    // After a failed load the picture is null, yet AutoSize keeps the last good size rather than
    // collapsing.
    EXPECT_TRUE(image.picture().isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
}

TEST_F(PictureElementTest, MissingFileFallsBackToTheTemplateFolder)
{
    // Only the template folder holds this file, so a successful load below must have come from the
    // file-name fallback.
    save(solid(20, 10, kGreen), m_templates, QStringLiteral("moved.png"));
    const QString names[] = {
        QStringLiteral("/elsewhere/pictures/moved.png"),
        // Templates made on Windows keep backslash paths.
        QStringLiteral("D:\\晚会\\图片\\moved.png"),
    };
    for (const QString& name : names) {
        TAImage image;
        image.setPictureName(name);
        // ASSERT stops the test before picture().size() is read on a null picture.
        ASSERT_FALSE(image.picture().isNull()) << name.toStdString();
        EXPECT_EQ(image.picture().size(), QSize(20, 10));
    }

    // Found nowhere: nothing to draw, and nothing is drawn.
    TAImage missing;
    missing.setPictureName(QStringLiteral("/elsewhere/absent.png"));
    EXPECT_TRUE(missing.picture().isNull());
    // inkBox with threshold 0 is empty when no pixel has any opacity.
    EXPECT_TRUE(inkBox(missing.RenderToImage(), 0).isEmpty());
    // A name that only climbs folders is no picture in the template folder.
    EXPECT_TRUE(TAPictureControl::ResolvePictureFile(QStringLiteral("/x/..")).isEmpty());
}

TEST_F(PictureElementTest, HueShiftsLoadedPicturesAndReloadsOnChange)
{
    TAImage image;
    image.resize(10, 10);
    image.setStretch(true);
    image.setPictureName(save(solid(10, 10, kRed), folder(), QStringLiteral("red.png")));
    EXPECT_TRUE(sameColor(colorAt(image.RenderToImage(), 5, 5), kRed));

    // 85 × 360 / 255 = 120 degrees: red turns green.
    image.setHue(85);
    EXPECT_TRUE(sameColor(colorAt(image.RenderToImage(), 5, 5), kGreen));
    // A picture set after the hue is shifted too.
    image.setPictureName(save(solid(10, 10, kRed), folder(), QStringLiteral("red2.png")));
    EXPECT_TRUE(sameColor(colorAt(image.RenderToImage(), 5, 5), kGreen));
    image.setHue(0);
    // Getting red back at hue 0 shows the shift is not baked into the held picture.
    EXPECT_TRUE(sameColor(colorAt(image.RenderToImage(), 5, 5), kRed));
}

TEST_F(PictureElementTest, PaintsFromCachedPicturesOnly)
{
    TBImage image;
    image.resize(100, 80);
    image.setStretch(true);
    image.setPictureName(save(solid(300, 200, kBlue), folder(), QStringLiteral("big.png")));
    // The cache key of the decoded picture shows later renders never replace or redecode it.
    const qint64 decoded = image.picture().cacheKey();

    image.RenderToImage();
    image.RenderToImage();
    // Two renders at the same size share one scaling.
    EXPECT_EQ(image.cachedScalings(), 1);
    EXPECT_EQ(image.picture().cacheKey(), decoded);
    image.resize(50, 40);
    image.RenderToImage();
    EXPECT_EQ(image.cachedScalings(), 2);
    image.resize(100, 80);
    image.RenderToImage();
    // Going back to 100x80 reuses the first scaling instead of adding a third.
    EXPECT_EQ(image.cachedScalings(), 2);
    EXPECT_EQ(image.picture().cacheKey(), decoded);
}

TEST(ScaledPicture, KeepsRecentScalingsWithinItsBudget)
{
    TScaledPicture picture;
    picture.setSource(solid(100, 100, kRed));
    // The picture's own size needs no scaling at all.
    EXPECT_EQ(picture.scaled(QRect(), {100, 100}).cacheKey(), picture.source().cacheKey());
    EXPECT_EQ(picture.cachedCount(), 0);
    for (int side : {10, 20, 30, 40, 50}) {
        EXPECT_EQ(picture.scaled(QRect(), {side, side}).size(), QSize(side, side));
    }
    // Five distinct sizes are enough to fill the count limit.
    EXPECT_EQ(picture.cachedCount(), TScaledPicture::kMaxScalings);
    // A part reaching past the picture is transparent there.
    const QImage part = picture.scaled(QRect(50, 50, 100, 100), {100, 100});
    EXPECT_EQ(qAlpha(part.pixel(10, 10)), 255);
    EXPECT_EQ(qAlpha(part.pixel(90, 90)), 0);
    // Two full-screen sized scalings exceed the byte budget: only the newest stays.
    picture.scaled(QRect(), {1500, 1500});
    picture.scaled(QRect(), {1600, 1600});
    // The byte budget limits the cache besides the count limit.
    EXPECT_EQ(picture.cachedCount(), 1);
}

TEST_F(PictureElementTest, HiddenFromTheAudienceDrawsOnlyTheDesignFrame)
{
    TAImage image;
    image.resize(100, 100);
    image.setStretch(true);
    // 0xFF0000 is blue in Windows byte order, as in the fill test below.
    image.setFillColor(0xFF0000);
    image.setStratAlpha(50);
    image.setEndAlpha(50);
    image.setPictureName(save(solid(10, 10, kRed), folder(), QStringLiteral("r.png")));
    image.setUserVisible(false);
    // The user-hidden element draws nothing outside design mode, fill included.
    EXPECT_TRUE(inkBox(image.RenderToImage(), 0).isEmpty());

    image.setDesignMode(true);
    const QImage designed = image.RenderToImage();
    // The frame, but neither the picture nor the background inside it.
    EXPECT_FALSE(inkBox(designed, 0).isEmpty());
    EXPECT_EQ(qAlpha(designed.pixel(50, 50)), 0);
    // The badge check depends on the system pictures that SetUp points at, so it runs only when
    // the run folder exists.
    if (!runFolder().isEmpty()) {
        // The hide badge at (1, 1) from the system pictures.
        EXPECT_GT(qAlpha(designed.pixel(16, 16)), 0);
    }
}

TEST_F(PictureElementTest, BackgroundFillShowsBehindThePicture)
{
    TAImage image;
    image.resize(100, 100);
    image.setFillColor(0xFF0000); // blue as a Windows colour
    image.setStratAlpha(100);
    image.setEndAlpha(100);
    // Without Stretch or Proportional the 20x20 picture keeps its size, centred at 40..59. Point
    // (5, 5) therefore shows only the fill, and (50, 50) shows the picture.
    image.setPictureName(save(solid(20, 20, kRed), folder(), QStringLiteral("r.png")));
    const QImage shot = image.RenderToImage();
    EXPECT_TRUE(sameColor(colorAt(shot, 5, 5), kBlue));
    EXPECT_TRUE(sameColor(colorAt(shot, 50, 50), kRed));
}

TEST(PictureElementProperties, StoredInOrderWithDefaults)
{
    const QStringList platform = {
        QStringLiteral("Name"),        QStringLiteral("Tag"),         QStringLiteral("Left"),
        QStringLiteral("Top"),         QStringLiteral("Width"),       QStringLiteral("Height"),
        QStringLiteral("Cursor"),      QStringLiteral("Hint"),        QStringLiteral("HelpType"),
        QStringLiteral("HelpKeyword"), QStringLiteral("HelpContext"), QStringLiteral("CName")};
    // TBImage stores the shared properties without PictureName, rotation, mirroring or
    // VisibleCondition.
    const QStringList bImage = platform
        + QStringList{QStringLiteral("Proportional"), QStringLiteral("Stretch"),     QStringLiteral("AutoSize"),
                      QStringLiteral("FillColor"),    QStringLiteral("StratAlpha"),  QStringLiteral("EndAlpha"),
                      QStringLiteral("GradualStyle"), QStringLiteral("UserVisible"), QStringLiteral("Locked")};
    const QStringList aImage = platform
        + QStringList{QStringLiteral("PictureName"),      QStringLiteral("Proportional"), QStringLiteral("Stretch"),
                      QStringLiteral("AutoSize"),         QStringLiteral("RotateAngle"),  QStringLiteral("HorzMirror"),
                      QStringLiteral("VertMirror"),       QStringLiteral("FillColor"),    QStringLiteral("StratAlpha"),
                      QStringLiteral("EndAlpha"),         QStringLiteral("GradualStyle"), QStringLiteral("UserVisible"),
                      QStringLiteral("VisibleCondition"), QStringLiteral("Locked")};
    TBImage b;
    TAImage a;
    // QStringList comparison is ordered, so these checks fix the storage order, not only the set.
    EXPECT_EQ(b.StoredProperties(), bImage);
    EXPECT_EQ(a.StoredProperties(), aImage);
    // Each stored name must be a writable meta-object property that starts at its default value.
    for (TACustomImage* element : {static_cast<TACustomImage*>(&a), static_cast<TACustomImage*>(&b)}) {
        for (const QString& name : element->StoredProperties()) {
            // The meta-object takes property names as char pointers, hence the Latin-1 conversion.
            const QByteArray key = name.toLatin1();
            const int index = element->metaObject()->indexOfProperty(key.constData());
            ASSERT_GE(index, 0) << key.constData();
            EXPECT_TRUE(element->metaObject()->property(index).isWritable()) << key.constData();
            EXPECT_TRUE(element->IsDefaultValue(key.constData())) << key.constData();
        }
    }
    EXPECT_EQ(a.size(), QSize(105, 105));
    EXPECT_EQ(a.property("RotateAngle").toInt(), 0);
    EXPECT_FALSE(a.property("Stretch").toBool());
    EXPECT_FALSE(a.property("Proportional").toBool());

    // Written through the meta-object like a template reader does.
    a.setProperty("RotateAngle", 45);
    a.setProperty("HorzMirror", true);
    // Values written through setProperty reach the same state that the typed accessors read.
    EXPECT_EQ(a.rotateAngle(), 45);
    EXPECT_TRUE(a.horzMirror());
    EXPECT_FALSE(a.IsDefaultValue("RotateAngle"));
}

TEST(ShippedPictures, PrizePictureFillsThePrizeImage)
{
    const QString run = runFolder();
    if (run.isEmpty()) {
        GTEST_SKIP() << "the shipped pictures are not built (target corvala_media)";
    }
    TBImage prize;
    prize.resize(256, 256);
    prize.setProportional(true);
    prize.setStretch(true);
    prize.setPictureName(run + QStringLiteral("/Prize/优盘.png"));
    // The shipped picture is 512x512. With Proportional and Stretch it scales by exactly one half,
    // filling the 256x256 element from 0,0.
    ASSERT_EQ(prize.picture().size(), QSize(512, 512));
    EXPECT_EQ(prize.PictureRect(), QRect(0, 0, 256, 256));
    EXPECT_FALSE(inkBox(prize.RenderToImage(), 0).isEmpty());
}
