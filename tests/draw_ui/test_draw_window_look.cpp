// SPDX-License-Identifier: GPL-3.0-or-later
// How the draw window looks with the shipped templates and skin: what a
// widened list covers, and whether the tip lines can be read. The scene is
// painted into images, as a screenshot would show it.
#include "DrawWindowFixture.h"

#include "render/ColorRules.h"

#include <QCoreApplication>
#include <QImage>
#include <QtMath>

#include <cmath>
#include <cstdio>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

double distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return std::sqrt(double(dr * dr + dg * dg + db * db));
}

TEST(ContrastRatio, FollowsTheWcagFormula)
{
    EXPECT_NEAR(contrast(qRgb(255, 255, 255), qRgb(0, 0, 0)), 21.0, 0.01);
    EXPECT_NEAR(contrast(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0, 0.01);
    EXPECT_NEAR(contrast(qRgb(119, 119, 119), qRgb(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(contrast(qRgb(40, 40, 40), qRgb(40, 40, 40)), 1.0, 1e-9);
}

} // namespace

class DrawWindowLookTest : public DrawWindowTest
{
protected:
    // The run folder's skins and templates, or false when they are not built.
    bool useShippedMedia()
    {
        const QString templates = runDir() + QStringLiteral("/Template/");
        if (!haveRunMedia() || !QFileInfo::exists(templates + QStringLiteral("模板样式01(经典)"))) {
            return false;
        }
        TAFont::InstallFaceSubstitutions();
        const TAppPaths shipped = TAppPaths::forFolder(runDir());
        m_paths.MediaPath = shipped.MediaPath;
        m_paths.PrizePath = shipped.PrizePath;
        m_paths.TemplatePath = templates;
        m_skinsPath = shipped.SkinsPath;
        m_templates = QDir(templates).entryList(QDir::Files, QDir::Name);
        return m_templates.size() >= 4;
    }

    // A fresh scene with the template at the size, its task open.
    void openWith(const QString& templateName, QSize size)
    {
        m_scene.reset();
        m_host.resize(size);
        scene().setTemplateName(templateName);
        scene().ApplyAppearance(true);
        ASSERT_TRUE(m_sceneHost.messages.isEmpty()) << m_sceneHost.messages.join(u'\n').toStdString();
        ASSERT_TRUE(scene().commands().OpenCurrentTask());
        QCoreApplication::processEvents();
    }

    QImage shot() { return scene().panel()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QStringList m_templates;
};

TEST_F(DrawWindowLookTest, TipLinesReadFromTheBackOfTheHallInEveryShippedTemplate)
{
    if (!useShippedMedia()) {
        GTEST_SKIP() << "the run folder's skins and templates are not built: " << CORVALA_RUN_DIR;
    }
    TPrize p = prize(QStringLiteral("三等奖"), 10, 10);
    m_prizes = {p};
    for (const QString& name : std::as_const(m_templates)) {
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 768)}) {
            openWith(name, size);
            const QString where = name + QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            for (TBLabel* tips : {form().LotteryTips(), form().OperatTips()}) {
                ASSERT_FALSE(tips->isHidden()) << where.toStdString();
                ASSERT_FALSE(tips->caption().isEmpty()) << where.toStdString();
                // What is behind the text: the same place with the text taken
                // away, its band kept.
                const QImage with = shot();
                const QString caption = tips->caption();
                tips->setCaption(QString());
                const QImage behind = shot();
                tips->setCaption(caption);
                const QRgb ink = ToQColor(100, tips->Fitted().font.color()).rgb();
                double worst = 21;
                int glyphPixels = 0;
                const QRect box = tips->geometry().intersected(with.rect());
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        // Only the glyphs' cores; their soft edges blend.
                        if (distance(with.pixel(x, y), behind.pixel(x, y)) < 60) {
                            continue;
                        }
                        ++glyphPixels;
                        worst = qMin(worst, contrast(ink, behind.pixel(x, y)));
                    }
                }
                const std::string what = where.toStdString() + " " + tips->objectName().toStdString();
                EXPECT_GT(glyphPixels, 200) << what;
                EXPECT_GE(worst, 4.5) << what;
                // The figures, for the record of a look change.
                std::printf("contrast %s: %.2f\n", what.c_str(), worst);
            }
        }
    }
}

TEST_F(DrawWindowLookTest, AWidenedListIsOneEvenSurfaceOverThePrizeCardInEveryShippedTemplate)
{
    if (!useShippedMedia()) {
        GTEST_SKIP() << "the run folder's skins and templates are not built: " << CORVALA_RUN_DIR;
    }
    struct Case
    {
        int dispMode;
        int eachDraw;
        bool widened;
    };
    const QList<Case> cases{{0, 1, false}, {0, 3, false}, {0, 5, false}, {0, 10, true}, {0, 20, true}, {0, 50, true},
                            {1, 1, false}, {1, 3, true},  {1, 5, true},  {1, 10, true}, {1, 20, true}, {1, 50, true}};
    for (const QString& name : std::as_const(m_templates)) {
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 768)}) {
            for (const Case& c : cases) {
                m_settings.LotteryDispMode = quint8(c.dispMode);
                m_prizes = {prize(QStringLiteral("三等奖"), 100, c.eachDraw)};
                openWith(name, size);
                const std::string where = QStringLiteral("%1 %2x%3 mode %4 each %5")
                                              .arg(name)
                                              .arg(size.width())
                                              .arg(size.height())
                                              .arg(c.dispMode)
                                              .arg(c.eachDraw)
                                              .toStdString();
                const QRect frame = form().FormImage()->geometry();
                const QRect normal = form().normalListRect();
                const QImage ready = shot();
                // Points on the shipped skin's prize card (x 14..519, y
                // 74..774 of its 1600 x 870 frame) away from the prize
                // picture and name: near its top and bottom edges, which a
                // list of the normal height does not reach, and beside the
                // list.
                auto inFrame = [&](int x, int y) {
                    return QPoint(frame.left() + x * frame.width() / 1600, frame.top() + y * frame.height() / 870);
                };
                const int cardTop = inFrame(0, 74).y();
                const int y = normal.bottom() - 15;
                // The strip of card between the list and the tip lines.
                const int belowList = qMin(inFrame(0, 764).y(), form().LotteryTips()->y() - 3);
                const QList<QPoint> card{inFrame(30, 0) + QPoint(0, qMax(cardTop + 6, normal.top() - 4) - frame.top()),
                                         {inFrame(260, 0).x(), belowList},
                                         {frame.left() + (normal.left() - frame.left()) / 2, y},
                                         {normal.left() - 12, y}};
                // The round has begun and nothing stands in the list yet: the
                // empty area itself is what the hall sees.
                form().applyListArea(dsRolling, c.eachDraw);
                QCoreApplication::processEvents();
                const QImage rolling = shot();
                const QRect list = form().TextImageList()->geometry();
                EXPECT_EQ(list != normal, c.widened) << where;
                for (const QPoint& at : card) {
                    const QRgb panel = rolling.pixel(normal.left() + 20, at.y());
                    if (c.widened) {
                        // Hidden: the list's surface, not a veiled card.
                        EXPECT_LE(distance(rolling.pixel(at), panel), 48.0) << where << " at " << at.x();
                        EXPECT_GE(distance(rolling.pixel(at), ready.pixel(at)), 60.0) << where << " at " << at.x();
                    } else {
                        // Beside the list: the card as it was.
                        EXPECT_EQ(rolling.pixel(at), ready.pixel(at)) << where << " at " << at.x();
                    }
                }
                form().applyListArea(dsReady, c.eachDraw);
                QCoreApplication::processEvents();
                EXPECT_EQ(form().TextImageList()->geometry(), normal) << where;
                // Within the frame: the lights and the marquee around it move.
                EXPECT_EQ(shot().copy(frame), ready.copy(frame)) << where << ": back to the card beside the list";
            }
        }
    }
}
