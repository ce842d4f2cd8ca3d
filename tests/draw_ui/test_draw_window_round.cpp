// SPDX-License-Identifier: GPL-3.0-or-later
// Whole rounds through the real draw window and controller, and the
// screenshots of the draw window at full HD.
#include "DrawWindowFixture.h"

#include "storage/FileFault.h"

#include <QCoreApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <cerrno>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Counts pixels whose alpha is above 128, reading each scan line as 32-bit QRgb values, so the
// image must be in a 32-bit format. A count above zero is taken as proof that the list's overlay
// has something drawn on it.
int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(line[x]) > 128 ? 1 : 0;
        }
    }
    return count;
}

// Puts the screenshot beside the test executable, so it lands in the build's binary folder.
QString screenshotPath(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

} // namespace

// Rounds driven through the main button as the hall would press it, with the host window shown and
// music files in place before any round.
class DrawWindowRoundTest : public DrawWindowTest
{
protected:
    void SetUp() override
    {
        DrawWindowTest::SetUp();
        // At this refresh speed the first test expects the rolling timer's interval to be 19 ms.
        m_settings.RefreshSpeed = 50;
        // Files are placed at the configured start and end music paths before any round, so the
        // music checks have files to name.
        touch(m_paths.StartMusicPath + m_settings.StartMusic);
        touch(m_paths.EndMusicPath + m_settings.EndMusic);
        // Shown so that QTest clicks and the rolling timer act on a visible window.
        m_host.show();
    }

    // Clicks at (20, 20) inside the button, so the press goes through Qt's mouse events rather
    // than a direct command call. The hidden check is an ASSERT in a void helper: a failure ends
    // only this helper, and the calling test carries on.
    void clickMainButton()
    {
        TAButton* button = form().MainButton();
        ASSERT_FALSE(button->isHidden());
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    }
};

// Twelve of twelve in one round: start, ticks, stop, then the winner list. Because the stop draws
// the prize's whole count, the state becomes dsAllWinners rather than dsContinue, and a third
// press opens the winner window.
TEST_F(DrawWindowRoundTest, OneRoundStoresTheWinnersOnScreen)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 12, 12)};
    addCandidates(40);
    scene().ApplyAppearance(true);
    // A placeholder label adopted into the scene; after the stop its caption must equal the winner
    // text, showing the placeholder was filled in.
    auto* winners = new TALabel(scene().panel());
    scene().AdoptElement(*winners);
    winners->setCaption(QStringLiteral("{中奖名单}"));

    ASSERT_TRUE(scene().commands().OpenCurrentTask());
    EXPECT_EQ(form().MainButton()->text(), u"开始");
    EXPECT_EQ(form().LabelTitle()->caption(), u"正在抽取一等奖");
    const QRect normal = form().normalListRect();

    clickMainButton();
    ASSERT_EQ(scene().commands().State(), dsRolling);
    EXPECT_TRUE(form().rollingTimer().isActive());
    EXPECT_EQ(form().rollingTimer().interval(), 19);
    EXPECT_EQ(m_audio.FileName(), m_settings.StartMusic);
    EXPECT_TRUE(m_audio.Looping());
    EXPECT_EQ(form().MainButton()->text(), u"停止");
    // Twelve a round: the list is widened and covers the prize picture.
    EXPECT_GT(form().TextImageList()->width(), normal.width());
    EXPECT_TRUE(form().PrizeImage()->isHidden());

    // The timer runs the ticks: the shown set changes and is rendered.
    QTRY_COMPARE(form().TextImageList()->Count(), 12);
    const QStringList first = listTexts();
    // Waits up to 2000 ms for a different set, which only a running timer tick can produce.
    QTRY_VERIFY_WITH_TIMEOUT(listTexts() != first, 2000);
    EXPECT_GT(opaquePixels(form().TextImageList()->overlayImage()), 0);

    // The test clock moves on before each stop, as every stop in these tests does.
    m_clock.advance(2);
    clickMainButton();
    EXPECT_FALSE(form().rollingTimer().isActive());
    const QStringList shown = listTexts();
    ASSERT_EQ(shown.size(), 12);
    // A set built from the shown numbers also has 12 members, so no candidate appears twice.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 12);

    QStringList stored;
    TDbError error;
    ASSERT_TRUE(TWinnerStore(*m_db).winnerNumbersOfPrize(QStringLiteral("一等奖"), false, 0, &stored, &error));
    // The database holds the same numbers in the same order as the screen.
    EXPECT_EQ(stored, shown);
    EXPECT_EQ(m_prizes[0].Accumul, 12);
    EXPECT_EQ(scene().commands().State(), dsAllWinners);
    EXPECT_EQ(m_audio.FileName(), m_settings.EndMusic);
    EXPECT_EQ(form().MainButton()->text(), u"中奖名单");
    // The winner text opens with the prize name, the count 12 and the first shown number.
    EXPECT_TRUE(m_current.WinnerText.startsWith(QStringLiteral("一等奖中奖名单(12名): ") + shown.first()));
    EXPECT_EQ(winners->GetCaption(), m_current.WinnerText);

    // A few more ticks would change nothing: rolling is off.
    QTest::qWait(60);
    EXPECT_EQ(listTexts(), shown);

    // The third press, now labelled as the winner list, opens one winner window and leaves the
    // form inactive.
    clickMainButton();
    EXPECT_EQ(m_sceneHost.winnerWindows, 1);
    EXPECT_FALSE(form().active());
}

// Nine a round widens the list and eight does not. Each prize holds two rounds (2 × eachDraw), so
// the first stop leaves dsContinue, where the widened list and hidden prize name stay, and the
// next press returns to dsReady with the normal list.
TEST_F(DrawWindowRoundTest, ListWidensAtNineAndShrinksAtTheNextReadyState)
{
    struct Case
    {
        int eachDraw;
        bool widens;
    };
    addCandidates(30);
    for (const Case c : {Case{9, true}, Case{8, false}}) {
        // The scene is dropped so the next scene() call gives this case a fresh one, with no
        // geometry left over from the previous case.
        m_scene.reset();
        m_prizes = {prize(QStringLiteral("奖%1").arg(c.eachDraw), c.eachDraw * 2, c.eachDraw)};
        scene().ApplyAppearance(true);
        ASSERT_TRUE(scene().commands().OpenCurrentTask());
        const QRect normal = form().normalListRect();
        EXPECT_EQ(form().TextImageList()->geometry(), normal);

        scene().commands().PressMainButton();
        EXPECT_EQ(form().TextImageList()->geometry() != normal, c.widens) << c.eachDraw;
        m_clock.advance(2);
        scene().commands().PressMainButton();
        ASSERT_EQ(scene().commands().State(), dsContinue);
        EXPECT_EQ(form().TextImageList()->geometry() != normal, c.widens) << c.eachDraw;
        EXPECT_EQ(form().PrizeName()->isHidden(), c.widens);
        m_clock.advance(2);
        scene().commands().PressMainButton();
        ASSERT_EQ(scene().commands().State(), dsReady);
        EXPECT_EQ(form().TextImageList()->geometry(), normal) << c.eachDraw;
        EXPECT_FALSE(form().PrizeName()->isHidden());
    }
}

// Each of the three ways to leave a prize is tried from the same widened state: a stopped
// 10-a-round first prize in dsContinue. Every move must give dsReady, the normal list, the prize
// name and picture, and no veil.
TEST_F(DrawWindowRoundTest, MovingToAnotherPrizeAfterAWidenedRoundRestoresTheList)
{
    addCandidates(40);
    const std::vector<std::pair<const char*, std::function<void(TSceneObject&)>>> moves = {
        {"Ctrl+Right", [](TSceneObject& s) { s.commands().NextPrize(); }},
        {"Ctrl+Left", [](TSceneObject& s) { s.commands().PrevPrize(); }},
        {"chooser", [](TSceneObject& s) { s.commands().ChoosePrize(1); }},
    };
    for (const auto& [name, move] : moves) {
        m_scene.reset();
        // Rebuilt on each pass because the previous pass raised the first prize's Accumul.
        m_prizes = {prize(QStringLiteral("一等奖"), 20, 10), prize(QStringLiteral("二等奖"), 4, 2)};
        scene().ApplyAppearance(true);
        ASSERT_TRUE(scene().commands().OpenCurrentTask());
        const QRect normal = form().normalListRect();
        scene().commands().PressMainButton();
        QTRY_COMPARE(form().TextImageList()->Count(), 10);
        m_clock.advance(2);
        scene().commands().PressMainButton();
        ASSERT_EQ(scene().commands().State(), dsContinue) << name;
        ASSERT_NE(form().TextImageList()->geometry(), normal) << name;

        move(scene());
        EXPECT_EQ(scene().commands().State(), dsReady) << name;
        EXPECT_EQ(form().TextImageList()->geometry(), normal) << name;
        EXPECT_FALSE(form().PrizeName()->isHidden()) << name;
        EXPECT_FALSE(form().PrizeImage()->isHidden()) << name;
        EXPECT_EQ(form().TextImageList()->stratAlpha(), 0) << name << ": the veil goes with the widening";
    }
}

// A stopped 10-a-round draw is reloaded at three window sizes; the widened list, its winners and
// its drawn overlay must all survive, with rolling still off.
TEST_F(DrawWindowRoundTest, WinnersOfAStoppedRoundStayOnScreenThroughSceneLoads)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 20, 10)};
    addCandidates(40);
    scene().ApplyAppearance(true);
    ASSERT_TRUE(scene().commands().OpenCurrentTask());
    scene().commands().PressMainButton();
    QTRY_COMPARE(form().TextImageList()->Count(), 10);
    m_clock.advance(2);
    scene().commands().PressMainButton();
    ASSERT_EQ(scene().commands().State(), dsContinue);
    const QStringList winners = listTexts();
    ASSERT_GT(opaquePixels(form().TextImageList()->overlayImage()), 0);

    for (const QSize size : {QSize(1280, 1024), QSize(1024, 768), QSize(1920, 1080)}) {
        m_host.resize(size);
        scene().LoadScene();
        QCoreApplication::processEvents();
        TATextImageList* list = form().TextImageList();
        EXPECT_NE(list->geometry(), form().normalListRect()) << size.width() << ": still widened";
        EXPECT_TRUE(form().PrizeName()->isHidden()) << size.width() << ": covered by the widened list";
        EXPECT_EQ(listTexts(), winners);
        ASSERT_TRUE(list->overlayActive()) << size.width();
        // The overlay is sized in device pixels: a 400 × 300 list at ratio 2 needs an 800 × 600
        // image, so an overlay left at an old size fails here.
        EXPECT_EQ(list->overlayImage().size(), list->size() * list->devicePixelRatioF());
        EXPECT_GT(opaquePixels(list->overlayImage()), 0) << size.width();
        EXPECT_FALSE(form().rollingTimer().isActive());
    }
    // Moving the window loads the scene at the same size: still shown.
    scene().LoadScene();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form().TextImageList()->overlayActive());
}

// A full disk from the third round on: prizes.cfg and History.txt cannot be
// written, the database can. Every stop then says at once that the winners
// are saved but those files are not, each time, before the next press.
TEST_F(DrawWindowRoundTest, EveryStopWhoseFilesFailSaysSoAtOnce)
{
    // 56 in rounds of 14 gives four rounds; the fourth stop finishes the prize, so only rounds 1
    // to 3 press on to dsReady.
    m_prizes = {prize(QStringLiteral("一等奖"), 56, 14)};
    addCandidates(80);
    scene().ApplyAppearance(true);
    ASSERT_TRUE(scene().commands().OpenCurrentTask());
    // Static so the capture-less hook lambda can read it; reset because a static keeps its value
    // if the test runs again in the same process.
    static bool diskFull = false;
    diskFull = false;
    // While diskFull, creating or writing any path naming prizes.cfg or History.txt reports
    // ENOSPC; every other operation and path, the database included, gets 0 and goes through.
    FileFault::setHook([](FileFault::Op op, const QByteArray& path) {
        const bool ours = path.contains("prizes.cfg") || path.contains("History.txt");
        return diskFull && ours && (op == FileFault::Op::Create || op == FileFault::Op::Write) ? ENOSPC : 0;
    });
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        diskFull = round >= 3;
        // The message count before this round, so each failing stop must add exactly one message.
        const qsizetype before = m_sceneHost.messages.size();
        clickMainButton();
        ASSERT_EQ(scene().commands().State(), dsRolling);
        QTRY_COMPARE(form().TextImageList()->Count(), 14);
        m_clock.advance(2);
        clickMainButton();
        // The winners are still counted when the files fail: 14, 28, 42, then 56.
        EXPECT_EQ(m_prizes[0].Accumul, round * 14);
        if (!diskFull) {
            EXPECT_EQ(m_sceneHost.messages.size(), before);
        } else {
            ASSERT_EQ(m_sceneHost.messages.size(), before + 1);
            const QString& told = m_sceneHost.messages.last();
            EXPECT_TRUE(told.startsWith(QStringLiteral("中奖数据已保存，但："))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("prizes.cfg")) && told.contains(QStringLiteral("History.txt"))
                        && told.contains(QStringLiteral("磁盘空间不足")))
                << told.toStdString();
        }
        if (round < 4) {
            ASSERT_EQ(scene().commands().State(), dsContinue);
            m_clock.advance(2);
            clickMainButton();
            ASSERT_EQ(scene().commands().State(), dsReady);
        }
    }
    // Clears the hook before the database is read back.
    FileFault::setHook(nullptr);
    // The stored winners agree with the count on screen.
    QStringList stored;
    TDbError error;
    ASSERT_TRUE(TWinnerStore(*m_db).winnerNumbersOfPrize(QStringLiteral("一等奖"), false, 0, &stored, &error));
    // 4 rounds × 14 = 56 rows, the two failing rounds included.
    EXPECT_EQ(stored.size(), 56);
}

// Skipped when the shipped skins are absent. Saves two full-HD screenshots: the designer's
// preview, and a rolling round of 10 drawn from 60 candidates.
TEST_F(DrawWindowRoundTest, ScreenshotsAtFullHd)
{
    if (!haveRunMedia()) {
        GTEST_SKIP() << "the run folder's skins are not built: " << CORVALA_RUN_DIR;
    }
    TAFont::InstallFaceSubstitutions();
    const TAppPaths shipped = TAppPaths::forFolder(runDir());
    m_paths.MediaPath = shipped.MediaPath;
    m_paths.PrizePath = shipped.PrizePath;
    m_skinsPath = shipped.SkinsPath;
    m_prizes = {prize(QStringLiteral("三等奖"), 20, 10)};
    m_prizes[0].PictureName = QStringLiteral("优盘.png");
    addCandidates(60);

    // The designer's preview.
    {
        // Built in its own block so the preview is destroyed before the test's own scene takes
        // over the same host.
        TSceneObject preview(&m_host, environment());
        preview.ApplyAppearance(true);
        preview.DesignPreview();
        QCoreApplication::processEvents();
        EXPECT_FALSE(preview.background()->isHidden());
        EXPECT_FALSE(preview.sceneForm()->FormImage()->picture().isNull());
        EXPECT_FALSE(preview.sceneForm()->MainButton()->facePicture(TAButton::bfNormal).isNull());
        EXPECT_FALSE(preview.sceneForm()->PrizeImage()->picture().isNull());
        // The preview puts two entries in the list and draws them on its overlay.
        EXPECT_EQ(preview.sceneForm()->TextImageList()->Count(), 2);
        EXPECT_GT(opaquePixels(preview.sceneForm()->TextImageList()->overlayImage()), 0);
        const QImage shot = m_host.grab().toImage();
        EXPECT_EQ(shot.size(), QSize(1920, 1080));
        EXPECT_TRUE(shot.save(screenshotPath(QStringLiteral("draw_window_preview.png"))));
    }

    // A running round with sample candidates.
    scene().ApplyAppearance(true);
    ASSERT_TRUE(scene().commands().OpenCurrentTask());
    scene().commands().PressMainButton();
    QTRY_COMPARE(form().TextImageList()->Count(), 10);
    QCoreApplication::processEvents();
    // Grabbed once the list holds all 10 and pending events are processed, so the picture shows a
    // filled list.
    const QImage rolling = m_host.grab().toImage();
    EXPECT_TRUE(rolling.save(screenshotPath(QStringLiteral("draw_window_rolling.png"))));
    m_clock.advance(2);
    scene().commands().PressMainButton();
    EXPECT_EQ(scene().commands().State(), dsContinue);
}
