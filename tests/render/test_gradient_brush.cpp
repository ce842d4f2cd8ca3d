// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ColorRules.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Where to look, as fractions of the box, and how far from the first colour
// (0) towards the second (1) the fill must be there.
struct TSample
{
    qreal fx;
    qreal fy;
    qreal mix;
};

struct TGradientCase
{
    TGradualStyle style;
    std::vector<TSample> samples;
};

const QColor kFirst(255, 0, 0);
const QColor kSecond(0, 0, 255);

QColor expectedAt(qreal mix)
{
    return QColor::fromRgbF(float(kFirst.redF() * (1 - mix) + kSecond.redF() * mix), 0,
                            float(kFirst.blueF() * (1 - mix) + kSecond.blueF() * mix));
}

} // namespace

// Every style fills the box it is given, also a box away from the origin, in
// its own direction; the centre styles return to the first colour and the
// diagonals run corner to corner.
TEST(GradientBrush, EachStyleRunsInItsDirectionOverTheBox)
{
    const TGradientCase cases[] = {
        {gsHorizontal, {{0, 0.5, 0}, {1, 0.5, 1}, {0.5, 0, 0.5}, {0.5, 1, 0.5}}},
        {gsVertical, {{0.5, 0, 0}, {0.5, 1, 1}, {0, 0.5, 0.5}, {1, 0.5, 0.5}}},
        {gsHorCenter, {{0, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 0}, {0.25, 0, 0.5}}},
        {gsVerCenter, {{0.5, 0, 0}, {0.5, 0.5, 1}, {0.5, 1, 0}, {0, 0.25, 0.5}}},
        {gsLeftDiagonal, {{0, 0, 0}, {1, 1, 1}, {1, 0, 0.5}, {0, 1, 0.5}}},
        {gsRightDiagonal, {{1, 0, 0}, {0, 1, 1}, {0, 0, 0.5}, {1, 1, 0.5}}},
        {gsRadial, {{0, 0.5, 0}, {1, 0.5, 1}}},
    };
    const QRectF boxes[] = {QRectF(0, 0, 200, 60), QRectF(30, 40, 80, 120)};
    for (const TGradientCase& c : cases) {
        for (const QRectF& box : boxes) {
            SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " box at " << box.left() << ',' << box.top()
                                            << ' ' << box.width() << 'x' << box.height());
            QImage image(int(box.right()) + 10, int(box.bottom()) + 10, QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                p.fillRect(box, GradientBrush(c.style, kFirst, kSecond, box));
            }
            for (const TSample& s : c.samples) {
                const int x = int(box.left() + s.fx * (box.width() - 1));
                const int y = int(box.top() + s.fy * (box.height() - 1));
                const QColor got = image.pixelColor(x, y);
                const QColor want = expectedAt(s.mix);
                EXPECT_NEAR(got.red(), want.red(), 10) << "at " << x << ',' << y;
                EXPECT_NEAR(got.blue(), want.blue(), 10) << "at " << x << ',' << y;
                EXPECT_EQ(got.green(), 0) << "at " << x << ',' << y;
            }
        }
    }
}

TEST(GradientBrush, AnEmptyBoxGivesTheFirstColourAlone)
{
    for (const QRectF& box : {QRectF(0, 0, 0, 10), QRectF(5, 5, 10, 0), QRectF(0, 0, -3, 4)}) {
        const QBrush brush = GradientBrush(gsVertical, kFirst, kSecond, box);
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        EXPECT_EQ(brush.color(), kFirst);
    }
}
