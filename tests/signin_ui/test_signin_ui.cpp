// SPDX-License-Identifier: GPL-3.0-or-later
// The options page "签到" saves the folder's sign-in settings and restarts
// the service; the wall shows who arrives (newest first, the count of the
// list), says why there is no QR code while the service is off, and saves
// its QR card as a PDF.
#include "TestHttpClient.h"
#include "draw/task/TDrawStartup.h"

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "lists/ui/TCandidateTableModel.h"
#include "lists/ui/TfrmListDataEdit.h"
#include "signin/TSignInStore.h"
#include "signin/ui/TSignInController.h"
#include "signin/ui/TSignInOptionsPage.h"
#include "signin/ui/TfrmSignInWall.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// SetUp builds the folder's data in a temporary directory, opens its database through the draw
// startup and puts three candidates in list 1. The controller gets a fixed title. Tests drive it
// either through the options page, whose hooks call the controller, or directly.
class SignInUi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data = std::make_unique<TfrmPublic>(m_dir.path());
        TDrawStartup::Start(*m_data);
        ASSERT_TRUE(m_data->databaseOpen());
        QList<TCandidate> rows;
        for (const QString& n : {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}) {
            TCandidate c;
            c.Number = n;
            c.Group_ID = 1;
            rows << c;
        }
        int added = 0;
        ASSERT_TRUE(TCandidateStore(*m_data->database()).addCandidates(rows, &added));
        m_controller = std::make_unique<TSignInController>(m_data->paths(), []() { return QStringLiteral("年会"); });
    }

    // The page as the options dialog makes it, told about the controller.
    TSignInServiceHooks service()
    {
        // The page's commit calls Apply, which starts, restarts or stops the service. The second
        // hook gives the page the controller's status line.
        return {[this](QString* e) { return m_controller->Apply(e); }, [this]() { return m_controller->statusText(); }};
    }

    void TearDown() override
    {
        // The controller is destroyed before the data it was built from.
        m_controller.reset();
        m_data.reset();
    }

    // Turns the service on at a free loopback port through the page.
    void enableThroughPage()
    {
        TSignInOptionsPage page(*m_data, service());
        page.Load();
        EXPECT_FALSE(page.enabledBox()->isChecked()) << "off by default";
        page.enabledBox()->setChecked(true);
        page.bindBox()->setCurrentIndex(page.bindBox()->findData(QStringLiteral("127.0.0.1")));
        // Deriving the port from the process ID gives 20000 to 39999, so test processes running
        // side by side tend to pick different ports. For example, PID 45123 gives port 25123.
        page.portBox()->setValue(20000 + int(QCoreApplication::applicationPid() % 20000));
        QString error;
        // Commit saves the settings and then applies them through the hooks.
        ASSERT_TRUE(page.Commit(&error)) << error.toStdString();
        ASSERT_TRUE(m_controller->isRunning());
    }

    QString signIn(const QString& name)
    {
        THttpTarget target;
        target.Port = PortOf(m_controller->address());
        const THttpReply r =
            HttpExchange(target, HttpPostForm(PathOf(m_controller->address()) + "/signin", FormBody(name)));
        return QString::fromUtf8(r.Body);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmPublic> m_data;
    std::unique_ptr<TSignInController> m_controller;
};

TEST_F(SignInUi, OptionsPageSavesTheSettingsAndStartsAndStopsTheService)
{
    enableThroughPage();
    EXPECT_TRUE(m_controller->statusText().startsWith(QStringLiteral("签到服务运行中：127.0.0.1:")));
    EXPECT_TRUE(m_controller->address().startsWith(u"http://127.0.0.1:"));
    const QString token = m_controller->settings().Token;

    TSignInOptionsPage page(*m_data, service());
    page.Load();
    EXPECT_TRUE(page.enabledBox()->isChecked());
    // A new address for a new event, once confirmed.
    page.setConfirm([](const QString&) { return true; });
    page.newTokenButton()->click();
    page.modeBox()->setCurrentIndex(page.modeBox()->findData(int(TSignInMode::smPhone)));
    QString error;
    ASSERT_TRUE(page.Commit(&error)) << error.toStdString();
    EXPECT_NE(m_controller->settings().Token, token);
    EXPECT_EQ(m_controller->settings().Mode, TSignInMode::smPhone);
    // After a restart the address ends with the new token, and the mode has changed too.
    EXPECT_TRUE(m_controller->address().endsWith(m_controller->settings().Token));

    page.enabledBox()->setChecked(false);
    ASSERT_TRUE(page.Commit(&error));
    // Turning the option off stops the service and empties the status line.
    EXPECT_FALSE(m_controller->isRunning());
    EXPECT_TRUE(m_controller->statusText().isEmpty());
}

TEST_F(SignInUi, AnUnusablePortIsReportedNotSwallowed)
{
    enableThroughPage();
    // A second service on the same port cannot start: the page says so.
    TSignInController other(m_data->paths(), []() { return QString(); });
    QString error;
    EXPECT_FALSE(other.Apply(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("无法在"))) << error.toStdString();
    EXPECT_EQ(other.statusText(), QString());
}

TEST_F(SignInUi, WallShowsArrivalsNewestFirstAndTheCount)
{
    TfrmSignInWall wall(*m_data, *m_controller);
    wall.resize(1024, 768);
    wall.ShowWall(false);
    EXPECT_EQ(wall.signedInCount(), 0);
    EXPECT_EQ(wall.totalCount(), 3);
    QString error;
    // With the service off there is no code to print, and the error says why.
    EXPECT_FALSE(wall.PrintCard(QStringLiteral("x.pdf"), &error));
    EXPECT_EQ(error, QStringLiteral("签到服务未开启，没有可打印的签到二维码"));

    enableThroughPage();
    EXPECT_TRUE(signIn(QStringLiteral("李四")).contains(QStringLiteral("签到成功")));
    EXPECT_TRUE(signIn(QStringLiteral("张三")).contains(QStringLiteral("签到成功")));
    // The service announces each sign-in on the UI thread; the wall reads them at once.
    QTRY_COMPARE_WITH_TIMEOUT(wall.signedInCount(), 2, 3000);
    EXPECT_EQ(wall.shownNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    EXPECT_EQ(wall.totalCount(), 3);

    const QString pdf = m_dir.filePath(QStringLiteral("qr.pdf"));
    ASSERT_TRUE(wall.PrintCard(pdf, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // The probe point lies just inside the card's top-left corner. On 1024×768 it is pixel (65,
    // 142), from 61 + 4 and 138 + 4.
    QImage shot(wall.size(), QImage::Format_RGB32);
    wall.render(&shot);
    // The QR card is white where the code's quiet zone is.
    EXPECT_EQ(QColor(shot.pixel(wall.width() * 6 / 100 + 4, wall.height() * 18 / 100 + 4)), QColor(Qt::white));
}

TEST_F(SignInUi, ListManagerShowsSignInTimesFiltersAndSignsInByHand)
{
    TfrmListDataEdit form(*m_data);
    form.show();
    QApplication::processEvents();
    TCandidateTableModel* model = form.candidateModel();
    model->setGroup(1);
    ASSERT_EQ(model->storedCount(), 3);
    EXPECT_EQ(model->headerData(TCandidateTableModel::colSignIn, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("签到时间"));
    // The sign-in time column is shown but cannot be edited.
    EXPECT_FALSE(model->flags(model->index(0, TCandidateTableModel::colSignIn)) & Qt::ItemIsEditable);

    // By hand on the second row ("李四").
    QTableView* grid = form.findChild<QTableView*>(QStringLiteral("grdCandidates"));
    ASSERT_TRUE(grid);
    grid->setCurrentIndex(model->index(1, 0));
    // This signs in the current row, the second one.
    form.SignInRecord();
    EXPECT_FALSE(model->data(model->index(1, TCandidateTableModel::colSignIn), Qt::DisplayRole).toString().isEmpty());
    EXPECT_TRUE(model->data(model->index(0, TCandidateTableModel::colSignIn), Qt::DisplayRole).toString().isEmpty());

    const struct
    {
        int presence;
        QStringList numbers;
    } cases[] = {
        {1, {QStringLiteral("李四")}},
        {2, {QStringLiteral("张三"), QStringLiteral("王五")}},
        {0, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}},
    };
    // Filter 1 shows only the signed in and 2 only the others, while 0 shows everyone. storedCount
    // and candidateAt count only the rows that are shown.
    for (const auto& c : cases) {
        form.SetPresenceFilter(c.presence);
        QStringList shown;
        for (int r = 0; r < model->storedCount(); ++r) {
            shown << model->candidateAt(r).Number;
        }
        EXPECT_EQ(shown, c.numbers) << c.presence;
    }
    form.SetPresenceFilter(1);
    // locate searches only the shown rows and returns a row number within the filtered view.
    EXPECT_EQ(model->locate(QStringLiteral("王")), -1) << "a hidden row is not found";
    EXPECT_EQ(model->locate(QStringLiteral("李")), 0);

    // The list's export carries the time; the sign-out is logged too.
    TExportTable table;
    ASSERT_TRUE(TCandidateStore(*m_data->database()).groupExportTable(1, &table));
    // The export gains the sign-in time column only while someone on the list is signed in.
    EXPECT_EQ(table.titles.size(), 3);
    EXPECT_EQ(table.titles.last(), QStringLiteral("签到时间"));
    grid->setCurrentIndex(model->index(0, 0));
    // Signing out the only shown row leaves the filter showing no one.
    form.SignOutRecord();
    EXPECT_EQ(model->storedCount(), 0);
    const TDrawLogCheck check = TDrawLog::Verify(m_data->database()->connection());
    EXPECT_TRUE(check.Ok) << check.Problem.toStdString();
    ASSERT_TRUE(TCandidateStore(*m_data->database()).groupExportTable(1, &table));
    EXPECT_EQ(table.titles.size(), 2) << "a list nobody signed in to exports as before";
}

} // namespace
