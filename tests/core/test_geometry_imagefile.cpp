// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Geometry.h"
#include "render/ImageFile.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FitRect, PlacesPictureInBox)
{
    struct Case
    {
        int pw, ph, bw, bh;
        bool keep;
        QRect expected;
    };
    const Case cases[] = {
        {400, 200, 300, 300, true, QRect(0, 75, 300, 150)},  // landscape, width bound
        {200, 400, 300, 300, true, QRect(75, 0, 150, 300)},  // portrait, height bound
        {100, 100, 300, 200, true, QRect(50, 0, 200, 200)},  // square in a wide box
        {400, 100, 300, 50, true, QRect(50, 0, 200, 50)},    // landscape, then height bound
        {100, 400, 50, 300, true, QRect(0, 50, 50, 200)},    // portrait, then width bound
        {300, 200, 100, 100, true, QRect(0, 17, 100, 66)},   // fractions truncated
        {400, 200, 300, 300, false, QRect(0, 0, 300, 300)},  // no aspect: whole box
        {0, 200, 300, 300, true, QRect(0, 0, 300, 300)},     // zero side: whole box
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
    for (const char* name : {"a.png", "b.JPG", "c.bmp", "d.jpeg"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QString error;
        ASSERT_TRUE(ImageFile::SaveImageByExtension(img, path, &error)) << name << " " << error.toStdString();
        QImageReader reader(path);
        EXPECT_EQ(reader.size(), QSize(8, 4)) << name;
    }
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

    ASSERT_TRUE(ImageFile::ResizePictureFile(path, 300, 300, true, 0));
    EXPECT_EQ(QImage(path).size(), QSize(300, 150));

    ASSERT_TRUE(ImageFile::ResizePictureFile(path, 0, 0, true, 50));
    EXPECT_EQ(QImage(path).size(), QSize(150, 75));
    EXPECT_EQ(QImage(path).pixelColor(70, 30), QColor(Qt::blue));

    EXPECT_TRUE(ImageFile::ResizePictureFile(dir.filePath(QStringLiteral("missing.png")), 10, 10, true, 0));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.png"))));
}
