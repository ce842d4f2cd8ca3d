// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn into the program folder at build time: every file the
// program names is there, and the pictures that buttons cut into cells have
// their looks exactly where the buttons take them from.
#include "TestConfig.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString runFile(const QString& relative)
{
    return QStringLiteral(CORVALA_RUN_DIR "/") + relative;
}

QImage load(const QString& relative)
{
    return QImage(runFile(relative)).convertToFormat(QImage::Format_ARGB32);
}

// A rectangle given as (left, top, right, bottom), right and bottom excluded,
// as the buttons describe their cells.
QRect cell(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int visiblePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 24 ? 1 : 0;
        }
    }
    return count;
}

struct TSheet
{
    const char16_t* file;
    QList<QRect> cells;
};

const QStringList kSkinFiles = {
    QStringLiteral("form.png"),        QStringLiteral("Button1.png"),      QStringLiteral("Button2.png"),
    QStringLiteral("Button3.png"),     QStringLiteral("CloseButton1.png"), QStringLiteral("CloseButton2.png"),
    QStringLiteral("Menubutton1.png"), QStringLiteral("Menubutton2.png"),  QStringLiteral("Mainbar.png"),
    QStringLiteral("Menu.png"),        QStringLiteral("Menubar.png"),      QStringLiteral("TrackBar.png"),
    QStringLiteral("TrackThumb.png"),
};

class ShippedMedia : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(runFile(QStringLiteral("Skins/Default/form.png")))) {
            GTEST_FAIL() << "the build did not draw the shipped pictures into " CORVALA_RUN_DIR
                            " (target corvala_media_skins)";
        }
    }
};

} // namespace

TEST_F(ShippedMedia, EverySkinFolderIsComplete)
{
    const QStringList skins =
        QDir(runFile(QStringLiteral("Skins"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_TRUE(skins.contains(QStringLiteral("Default")));
    // Default plus at least two skins of their own to choose from.
    EXPECT_GE(skins.size(), 3) << skins.join(u", ").toStdString();
    for (const QString& skin : skins) {
        for (const QString& name : kSkinFiles) {
            const QString file = QStringLiteral("Skins/") + skin + u'/' + name;
            const QImage image = load(file);
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            EXPECT_GT(visiblePixels(image, image.rect()), image.width() * image.height() / 20) << file.toStdString();
        }
        // The volume thumb is drawn at its own size inside the 41-pixel bar.
        const QImage thumb = load(QStringLiteral("Skins/") + skin + QStringLiteral("/TrackThumb.png"));
        EXPECT_LE(thumb.height(), 41);
        EXPECT_LE(thumb.width(), 20);
        // The draw frame is stretched over 5/6 of the screen width.
        const QImage form = load(QStringLiteral("Skins/") + skin + QStringLiteral("/form.png"));
        EXPECT_GE(form.width(), 1600);
        EXPECT_GE(form.height(), 870);
    }
}

TEST_F(ShippedMedia, ButtonSheetsStackTheirLooksWhereTheButtonsCutThem)
{
    const QList<QRect> drawButton = {cell(0, 0, 32, 32), cell(0, 33, 32, 64)};
    const TSheet sheets[] = {
        {u"Media/Systems/Prev.png", drawButton},
        {u"Media/Systems/Choice.png", drawButton},
        {u"Media/Systems/Next.png", drawButton},
        {u"Media/Systems/Undo.png", drawButton},
        {u"Media/Systems/Print.png", drawButton},
        {u"Media/Systems/Player.png", {cell(0, 0, 47, 40), cell(0, 41, 47, 80)}},
        {u"Media/Systems/window.png", {cell(0, 0, 48, 24), cell(0, 25, 48, 48)}},
        {u"Media/Systems/Player_PlayPause.png",
         {cell(0, 0, 49, 49), cell(0, 50, 49, 98), cell(0, 100, 49, 149), cell(50, 0, 99, 49), cell(50, 50, 99, 98),
          cell(50, 100, 99, 149)}},
        {u"Media/Systems/Player_Button2.png", {cell(61, 0, 76, 14), cell(61, 29, 76, 43), cell(61, 58, 76, 72)}},
        {u"Media/Systems/Player_Close.png", {cell(0, 0, 14, 14), cell(0, 20, 14, 34), cell(0, 40, 14, 54)}},
        {u"Media/Systems/Player_volume.png",
         {cell(0, 0, 58, 23), cell(0, 24, 58, 47), cell(0, 48, 58, 71), cell(60, 0, 118, 23), cell(60, 24, 118, 47),
          cell(60, 48, 118, 71)}},
        {u"Media/Systems/Player_Button.png",
         {cell(0, 0, 25, 23), cell(0, 27, 25, 50), cell(26, 0, 57, 23), cell(26, 27, 57, 50)}},
    };
    for (const TSheet& sheet : sheets) {
        const QString file = QString::fromUtf16(sheet.file);
        SCOPED_TRACE(file.toStdString());
        const QImage image = load(file);
        ASSERT_FALSE(image.isNull());
        QRect all;
        for (const QRect& c : sheet.cells) {
            all |= c;
        }
        ASSERT_TRUE(image.rect().contains(all)) << image.width() << "x" << image.height();

        // Every look is drawn inside its own cell and looks different from the others.
        for (int i = 0; i < sheet.cells.size(); ++i) {
            const QRect& c = sheet.cells[i];
            EXPECT_GT(visiblePixels(image, c), c.width() * c.height() / 8) << "cell " << i;
            for (int j = 0; j < i; ++j) {
                if (sheet.cells[j].size() == c.size()) {
                    EXPECT_NE(image.copy(c), image.copy(sheet.cells[j])) << "cells " << j << " and " << i;
                }
            }
        }
        // Nothing outside the cells: a look that slipped by a row would show
        // a sliver of its neighbour on the button.
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool inCell = std::any_of(sheet.cells.begin(), sheet.cells.end(),
                                                [x, y](const QRect& c) { return c.contains(x, y); });
                outside += !inCell && qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(ShippedMedia, PlayerSkinIsShapedByItsKeyColour)
{
    const QImage skin = load(QStringLiteral("Media/Systems/Player_Skin.png"));
    ASSERT_FALSE(skin.isNull());
    // The controls reach x 501 (close button) and y 297 (play button).
    EXPECT_GE(skin.width(), 501);
    EXPECT_GE(skin.height(), 297);
    const QRgb key = qRgb(255, 0, 255);
    EXPECT_EQ(skin.pixel(0, 0), key);
    EXPECT_EQ(skin.pixel(skin.width() - 1, skin.height() - 1), key);
    EXPECT_NE(skin.pixel(skin.width() / 2, skin.height() / 2), key);
    EXPECT_NE(skin.pixel(skin.width() / 2, 1), key);
    // Colour keying needs opaque pixels; half-transparent edges would fringe.
    int translucent = 0;
    for (int y = 0; y < skin.height(); ++y) {
        for (int x = 0; x < skin.width(); ++x) {
            translucent += qAlpha(skin.pixel(x, y)) != 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(translucent, 0);
}

TEST_F(ShippedMedia, SystemPicturesFitTheirPlaces)
{
    struct TCase
    {
        const char16_t* file;
        QSize maxSize;
    };
    const TCase cases[] = {
        // Designer badges: "Hide.png" goes at x 34 when the lock is shown.
        {u"lock.png", {33, 33}},
        {u"Hide.png", {33, 33}},
        // The mute picture sits unstretched in a 40 x 41 element.
        {u"Sound.png", {40, 41}},
        {u"muted.png", {40, 41}},
        {u"Error.png", {256, 256}},
        {u"Player_Loop.png", {17, 15}},
        {u"Player_CD.png", {50, 50}},
        // Thumbs of 15-pixel vertical bars and the 18-pixel position bar.
        {u"Player_Thumb.png", {15, 18}},
        {u"Player_Thumb2.png", {18, 18}},
        {u"Help_TextMode.png", {1920, 1080}},
        {u"Help_PictureMode.png", {1920, 1080}},
    };
    for (const TCase& c : cases) {
        const QString file = QStringLiteral("Media/Systems/") + QString::fromUtf16(c.file);
        const QImage image = load(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_LE(image.width(), c.maxSize.width()) << file.toStdString();
        EXPECT_LE(image.height(), c.maxSize.height()) << file.toStdString();
        EXPECT_GT(visiblePixels(image, image.rect()), 0) << file.toStdString();
    }
    EXPECT_NE(load(QStringLiteral("Media/Systems/Sound.png")), load(QStringLiteral("Media/Systems/muted.png")));
}

TEST_F(ShippedMedia, BackgroundsAreFullHdAndPrizePicturesExist)
{
    const QStringList backgrounds = QDir(runFile(QStringLiteral("Media"))).entryList({QStringLiteral("*.jpg")});
    EXPECT_TRUE(backgrounds.contains(QStringLiteral("红色喜庆.jpg")));
    EXPECT_GE(backgrounds.size(), 3);
    for (const QString& name : backgrounds) {
        const QImage image = load(QStringLiteral("Media/") + name);
        EXPECT_EQ(image.size(), QSize(1920, 1080)) << name.toStdString();
    }
    for (const QString& name : {QStringLiteral("[默认图片].png"), QStringLiteral("苹果ipod.png"),
                                QStringLiteral("行李包.png"), QStringLiteral("优盘.png")}) {
        const QImage image = load(QStringLiteral("Prize/") + name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // Prize pictures sit in a 256 x 256 square by default.
        EXPECT_EQ(image.width(), image.height()) << name.toStdString();
        EXPECT_GE(image.width(), 256) << name.toStdString();
    }
}
