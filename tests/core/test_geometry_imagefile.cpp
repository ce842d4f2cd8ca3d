// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Geometry.h"
#include "render/GifFile.h"
#include "render/ImageFile.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Worked example: 300x200 in a 100x100 box is bound by width, giving 100x66.67, truncated to 66;
// the top is (100-66)/2 = 17. For 400x100 in 300x50, width binding would give 300x75, which is too
// tall, so height binds: 200x50 at x = 50.
TEST(FitRect, PlacesPictureInBox)
{
    struct Case
    {
        int pw, ph, bw, bh;
        bool keep;
        QRect expected;
    };
    const Case cases[] = {
        {400, 200, 300, 300, true, QRect(0, 75, 300, 150)}, // landscape, width bound
        {200, 400, 300, 300, true, QRect(75, 0, 150, 300)}, // portrait, height bound
        {100, 100, 300, 200, true, QRect(50, 0, 200, 200)}, // square in a wide box
        {400, 100, 300, 50, true, QRect(50, 0, 200, 50)}, // landscape, then height bound
        {100, 400, 50, 300, true, QRect(0, 50, 50, 200)}, // portrait, then width bound
        {300, 200, 100, 100, true, QRect(0, 17, 100, 66)}, // fractions truncated
        {400, 200, 300, 300, false, QRect(0, 0, 300, 300)}, // no aspect: whole box
        {0, 200, 300, 300, true, QRect(0, 0, 300, 300)}, // zero side: whole box
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Geometry::FitRect(c.pw, c.ph, c.bw, c.bh, c.keep), c.expected)
            << c.pw << "x" << c.ph << " in " << c.bw << "x" << c.bh;
    }
}

TEST(ImageFile, SavesByExtensionAndRefusesUnwritableFormats)
{
    QTemporaryDir dir;
    QImage img(8, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    // The extension chooses the format regardless of case, and a jpeg extension is accepted as
    // well as jpg.
    for (const char* name : {"a.png", "b.JPG", "c.bmp", "d.jpeg"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QString error;
        ASSERT_TRUE(ImageFile::SaveImageByExtension(img, path, &error)) << name << " " << error.toStdString();
        QImageReader reader(path);
        EXPECT_EQ(reader.size(), QSize(8, 4)) << name;
    }
    // A refused format leaves no file behind and always comes with an error text.
    for (const char* name : {"e.emf", "f.wmf", "g.xyz", "noext"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QString error;
        EXPECT_FALSE(ImageFile::SaveImageByExtension(img, path, &error)) << name;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
}

TEST(ImageFile, ResizesInPlaceByPercentOrBox)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage img(400, 200, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(path));

    // With percent 0 the box rules: 400x200 into 300x300 keeping the aspect gives 300x150.
    ASSERT_TRUE(ImageFile::ResizePictureFile(path, 300, 300, true, 0));
    EXPECT_EQ(QImage(path).size(), QSize(300, 150));

    // A nonzero percent ignores the zero box: 50% of 300x150 gives 150x75, and the pixel check
    // shows the content is kept.
    ASSERT_TRUE(ImageFile::ResizePictureFile(path, 0, 0, true, 50));
    EXPECT_EQ(QImage(path).size(), QSize(150, 75));
    EXPECT_EQ(QImage(path).pixelColor(70, 30), QColor(Qt::blue));

    // A missing file counts as success, and no file is created.
    EXPECT_TRUE(ImageFile::ResizePictureFile(dir.filePath(QStringLiteral("missing.png")), 10, 10, true, 0));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.png"))));
}

// Qt has no GIF writer: giflib writes them, still pictures and animations,
// with a transparent colour where the picture was see-through.
TEST(ImageFile, WritesGifPicturesThatReadBack)
{
    QTemporaryDir dir;
    // More colours than a palette holds, a transparent corner and a red band.
    QImage img(300, 120, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            img.setPixel(x, y, qRgb(x % 256, (x * y) % 256, y * 2));
        }
    }
    for (int x = 0; x < img.width(); ++x) {
        for (int y = 100; y < 120; ++y) {
            img.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    // The 10x10 transparent corner is written last, over the gradient.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            img.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    // The upper-case extension and the non-ASCII name check that GIF is chosen by extension and
    // that the path is handled.
    const QString path = dir.filePath(QStringLiteral("照片.GIF"));
    QString error;
    ASSERT_TRUE(ImageFile::SaveImageByExtension(img, path, &error)) << error.toStdString();
    QImageReader reader(path);
    // The reader detects GIF from the file contents, so the file is a real GIF and not a renamed
    // PNG.
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), img.size());
    EXPECT_EQ(qAlpha(back.pixel(3, 3)), 0);
    const QColor band = back.pixelColor(150, 110);
    EXPECT_EQ(band.alpha(), 255);
    EXPECT_GT(band.red(), 240);
    EXPECT_LT(band.green() + band.blue(), 20);
    // The gradient keeps its colours closely (median cut over 255 entries).
    const QColor mid = back.pixelColor(200, 50);
    // At (200, 50) the source is red 200 and blue 50*2 = 100; the tolerance allows for the
    // palette.
    EXPECT_NEAR(mid.red(), 200, 24);
    EXPECT_NEAR(mid.blue(), 100, 24);
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // Resizing a GIF photo writes a GIF of the new size.
    ASSERT_TRUE(ImageFile::ResizePictureFile(path, 150, 150, true, 0, &error)) << error.toStdString();
    // 300x120 fitted into 150x150 gives 150x60.
    EXPECT_EQ(QImageReader(path).size(), QSize(150, 60));
}

TEST(ImageFile, ResizingAnAnimatedGifKeepsEveryFrameAndItsDelay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anim.gif"));
    QList<GifFile::TFrame> frames;
    // Three solid frames, each with a 200 ms delay, so order and timing can be checked after
    // resizing.
    for (const QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage f(80, 40, QImage::Format_RGB32);
        f.fill(c);
        frames.append(GifFile::TFrame{f, 200});
    }
    QString error;
    ASSERT_TRUE(GifFile::write(frames, path, &error)) << error.toStdString();
    // 50% of 80x40 gives 40x20 for each frame.
    ASSERT_TRUE(ImageFile::ResizePictureFile(path, 0, 0, true, 50, &error)) << error.toStdString();
    const QList<GifFile::TFrame> back = GifFile::readFrames(path);
    ASSERT_EQ(back.size(), 3);
    for (qsizetype i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back.at(i).image.size(), QSize(40, 20));
        EXPECT_EQ(back.at(i).delayMs, 200);
        // The centre pixel of each frame must keep its original colour, which shows the frames
        // stay in their order.
        EXPECT_EQ(back.at(i).image.pixelColor(20, 10).rgb(), frames.at(i).image.pixelColor(0, 0).rgb()) << i;
    }
}

TEST(ImageFile, GifWriteIntoAMissingFolderFailsWithTheReason)
{
    QTemporaryDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QString error;
    EXPECT_FALSE(ImageFile::SaveImageByExtension(img, dir.filePath(QStringLiteral("no/such/x.gif")), &error));
    EXPECT_FALSE(error.isEmpty());
    // An empty image is refused before any file is created.
    EXPECT_FALSE(GifFile::write(QImage(), dir.filePath(QStringLiteral("empty.gif")), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.gif"))));
}
