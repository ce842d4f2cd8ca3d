// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestSupport.h"
#include "draw/task/TDrawStartup.h"

#include "core/TfrmPublic.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/export/TExportTable.h"
#include "core/records/TDrawHistory.h"
#include "storage/TextCodec.h"
#include "winners/report/TReportEngine.h"
#include "winners/ui/TWinnerListModel.h"
#include "winners/ui/TdlgPrintGuide.h"
#include "winners/ui/TfrmWinnerListEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Answers every message box the next command opens with the button given
// and records the texts.
class TBoxAnswer : public QObject
{
public:
    // Polls every 5 ms for the active modal widget; a message box's exec runs its own event loop,
    // in which this timer still fires, so the box is answered and exec returns to the test.
    explicit TBoxAnswer(QMessageBox::StandardButton button)
        : m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                QAbstractButton* b = box->button(m_button);
                (b ? b : box->buttons().first())->click();
            }
        });
        m_timer.start(5);
    }
    QStringList texts;

private:
    QMessageBox::StandardButton m_button;
    // The timer is a member, so leaving the scope of a TBoxAnswer stops the answering.
    QTimer m_timer;
};

class WinnerListManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data = std::make_unique<TfrmPublic>(m_dir.path());
        TDrawStartup::Start(*m_data);
        ASSERT_TRUE(m_data->databaseOpen());
        TPrize a;
        a.Prize = u"一等奖"_s;
        a.PrizeName = u"电视机"_s;
        a.Total = 10;
        a.EachDraw = 3;
        TPrize b;
        b.Prize = u"二等奖"_s;
        b.PrizeName = u"手机"_s;
        b.Total = 5;
        b.EachDraw = 5;
        // The prize list is set in memory; a prize id is an index into it, as batch() shows.
        m_data->prizes() = {a, b};
        QSqlQuery q(m_data->database()->connection());
        for (int i = 1; i <= 12; ++i) {
            q.prepare(u"INSERT INTO users (Number, Memo, Group_ID) VALUES (?, ?, 1)"_s);
            // Numbers are two-digit, A01 to A12; A07 to A12 are not drawn below, which leaves six
            // who have not won.
            q.addBindValue(u"A%1"_s.arg(i, 2, 10, QChar(u'0')));
            q.addBindValue(u"员工%1"_s.arg(i));
            ASSERT_TRUE(q.exec());
        }
        // Prize 0 batch 1 takes A01–A03, prize 1 batch 1 takes A04 and A05, and prize 1 batch 2,
        // supplementary, takes A06.
        TWinnerStore store(*m_data->database());
        ASSERT_TRUE(store.insertWinners(batch(0, 1, false), {u"A01"_s, u"A02"_s, u"A03"_s}));
        ASSERT_TRUE(store.insertWinners(batch(1, 1, false), {u"A04"_s, u"A05"_s}));
        ASSERT_TRUE(store.insertWinners(batch(1, 2, true), {u"A06"_s}));
        m_form = std::make_unique<TfrmWinnerListEdit>(*m_data);
        // Counts the refresh calls, so tests can check whether closing the form asks the draw
        // screen to refresh.
        m_form->setRefreshHandler([this]() { ++m_refreshes; });
        m_form->show();
        QApplication::processEvents();
    }

    // Copies the prize's title and item from the prize list; prizeId must be a valid index into
    // it.
    TWinnerBatch batch(int prizeId, int batchNo, bool added)
    {
        TWinnerBatch b;
        b.PrizeID = prizeId;
        b.Prize = m_data->prizes().at(prizeId).Prize;
        b.PrizeName = m_data->prizes().at(prizeId).PrizeName;
        b.BatchNo = batchNo;
        b.Added = added;
        return b;
    }

    // The displayed numbers in grid order.
    QStringList numbers() const
    {
        QStringList out;
        // The callback returns true for each row; Number is the displayed text, with suffixes such
        // as "(补抽)" or "(作废)", unlike PlainNumber.
        m_form->model()->forEachWinner([&](const TWinnerListRow& r, int) {
            out << r.Number;
            return true;
        });
        return out;
    }

    // Looks a winner up by its plain number, so the row is found whatever suffix it shows; an
    // absent number yields an invalid index.
    QModelIndex winnerIndex(const QString& plain) const
    {
        for (int n = 0; n < m_form->model()->winnerCount(); ++n) {
            const QModelIndex i = m_form->model()->indexOfWinner(n);
            if (m_form->model()->winnerAt(i).PlainNumber == plain) {
                return i;
            }
        }
        return {};
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmPublic> m_data;
    std::unique_ptr<TfrmWinnerListEdit> m_form;
    int m_refreshes = 0;
};

} // namespace

TEST_F(WinnerListManager, ShowsGroupedWinnersAndFiltersByPrizeAndBatch)
{
    EXPECT_EQ(m_form->windowTitle(), u"中奖名单管理"_s);
    EXPECT_EQ(m_form->prizeBox()->itemText(0), u"[全部奖项]"_s);
    // Three entries: the all-prizes entry and the two prizes.
    EXPECT_EQ(m_form->prizeBox()->count(), 3);
    // Four batches come from the first prize (10 places, 3 per round) and one from the second (5
    // places, 5 per round); the longest sets the count, as BatchChoices does.
    EXPECT_EQ(m_form->batchBox()->count(), 5); // [全部] and 4 batches
    TWinnerListModel* model = m_form->model();
    ASSERT_TRUE(model->grouped());
    ASSERT_EQ(model->rowCount(), 2);
    // The group caption is GroupCaption for prize 0: its index as "01)", its title and its total
    // of 10.
    EXPECT_EQ(model->index(0, 0).data().toString(), u"01) 一等奖 (中奖名额：10名)"_s);
    // The second group holds A04, A05 and A06.
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 3);
    EXPECT_TRUE(m_form->grid()->isExpanded(model->index(1, 0)));
    EXPECT_EQ(numbers(), (QStringList{u"A01"_s, u"A02"_s, u"A03"_s, u"A04"_s, u"A05"_s, u"A06(补抽)"_s}));
    EXPECT_EQ(model->index(0, TWinnerListModel::colMemo, model->index(0, 0)).data().toString(), u"员工1"_s);

    // A chosen prize turns grouping off; all prizes group and expand again.
    m_form->prizeBox()->setCurrentIndex(2);
    EXPECT_FALSE(model->grouped());
    EXPECT_EQ(model->rowCount(), 3);
    // Batch index 2 is the second batch, which only A06 belongs to.
    m_form->batchBox()->setCurrentIndex(2);
    EXPECT_EQ(numbers(), (QStringList{u"A06(补抽)"_s}));
    // Going back to all prizes resets the batch to all and turns grouping on again.
    m_form->prizeBox()->setCurrentIndex(0);
    EXPECT_EQ(m_form->batchBox()->currentIndex(), 0);
    EXPECT_TRUE(model->grouped());
    EXPECT_TRUE(m_form->grid()->isExpanded(model->index(0, 0)));
    // With the group box unchecked all six winners stand in one flat list.
    m_form->groupBox()->setChecked(false);
    EXPECT_FALSE(model->grouped());
    EXPECT_EQ(model->rowCount(), 6);
}

TEST_F(WinnerListManager, InvalidatingASupplementaryWinnerShowsItAndRefreshesOnClose)
{
    const QModelIndex a06 = winnerIndex(u"A06"_s);
    ASSERT_TRUE(a06.isValid());
    // A06 is not invalidated, so only the invalidate button is enabled.
    m_form->grid()->setCurrentIndex(a06);
    EXPECT_TRUE(m_form->button(u"名额作废"_s)->isEnabled());
    EXPECT_FALSE(m_form->button(u"取消作废"_s)->isEnabled());
    // The check code shown before the change, to show that it moves.
    const QString headBefore = m_form->checkCodeLabel()->text();
    {
        TBoxAnswer yes(QMessageBox::Yes);
        // Answers Yes; the question names the number as displayed, with its supplementary suffix.
        m_form->InvalidateCurrent();
        ASSERT_EQ(yes.texts, (QStringList{u"确认作废记录\"A06(补抽)\"？"_s}));
    }
    // The check code follows the draw log's head, which the change moved on.
    QString head;
    ASSERT_TRUE(TDrawLog::Head(m_data->database()->connection(), &head, nullptr));
    EXPECT_EQ(m_form->checkCodeLabel()->text(), u"校验码："_s + head);
    EXPECT_NE(m_form->checkCodeLabel()->text(), headBefore);
    // The row stays, but its suffix changes from supplementary to invalidated.
    EXPECT_EQ(numbers().last(), u"A06(作废)"_s);
    const QModelIndex row = winnerIndex(u"A06"_s);
    // The invalidated row is checked; A04, at row 0 in the same group, has no check state at all
    // rather than an unchecked one.
    EXPECT_EQ(row.siblingAtColumn(TWinnerListModel::colInvalid).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(row.siblingAtColumn(TWinnerListModel::colInvalid).siblingAtRow(0).data(Qt::CheckStateRole).isValid());
    // An invalidated row has a yellow background.
    EXPECT_EQ(row.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_TRUE(m_form->button(u"取消作废"_s)->isEnabled());

    // The list export leaves it out even while it is shown; the row stays.
    TExportTable table;
    QString error;
    // The list export drops the invalidated winner, 5 rows of 6, while the winners table still
    // holds all 6.
    ASSERT_TRUE(m_form->exportTable(TfrmWinnerListEdit::tabList, &table, &error));
    EXPECT_EQ(table.rows.size(), 5);
    EXPECT_EQ(table.titles.first(), u"奖项名称"_s);
    QSqlQuery q(m_data->database()->connection());
    ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM winners"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 6);

    // Hiding invalidated winners hides the row and the column.
    m_form->hideInvalidBox()->setChecked(true);
    EXPECT_EQ(numbers().size(), 5);
    EXPECT_TRUE(m_form->grid()->isColumnHidden(TWinnerListModel::colInvalid));

    // The invalidated candidate has won all the same.
    m_form->SetTab(TfrmWinnerListEdit::tabNotWon);
    EXPECT_EQ(m_form->notWonModel()->rowCount(), 6);
    EXPECT_EQ(m_form->notWonModel()->rowAt(0).Number, u"A07"_s);
    // Candidates of group 1 show the default list's name.
    EXPECT_EQ(m_form->notWonModel()->rowAt(0).GroupName, u"默认名单"_s);
    ASSERT_TRUE(m_form->exportTable(TfrmWinnerListEdit::tabNotWon, &table, &error));
    EXPECT_EQ(table.rows.size(), 6);
    EXPECT_EQ(table.titles, (QStringList{u"抽奖号码(姓名)"_s, u"备注"_s, u"所属名单"_s}));

    m_form->reject();
    // Closing refreshes once because a winner was invalidated.
    EXPECT_EQ(m_refreshes, 1);
}

TEST_F(WinnerListManager, ReceivedMarksDoNotRefreshTheDrawScreen)
{
    const QModelIndex a01 = winnerIndex(u"A01"_s);
    m_form->grid()->setCurrentIndex(a01);
    // Setting the mark asks nothing, unlike taking it back.
    m_form->ToggleReceived();
    EXPECT_TRUE(m_form->model()->winnerAt(winnerIndex(u"A01"_s)).Receive);
    // A winner who has received the prize is drawn in red.
    EXPECT_EQ(winnerIndex(u"A01"_s).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    {
        // Taking the mark back asks first; No keeps it.
        TBoxAnswer no(QMessageBox::No);
        m_form->ToggleReceived();
        EXPECT_EQ(no.texts, (QStringList{u"确认取消已领奖标记？"_s}));
    }
    EXPECT_TRUE(m_form->model()->winnerAt(winnerIndex(u"A01"_s)).Receive);
    // The grid's check box posts at once.
    const QModelIndex box = winnerIndex(u"A02"_s).siblingAtColumn(TWinnerListModel::colReceive);
    EXPECT_TRUE(m_form->model()->flags(box) & Qt::ItemIsUserCheckable);
    // Setting the check state through the model stores the mark at once.
    ASSERT_TRUE(m_form->model()->setData(box, Qt::Checked, Qt::CheckStateRole));
    m_form->hideReceivedBox()->setChecked(true);
    // With received winners hidden, A01 and A02 are gone.
    EXPECT_EQ(numbers(), (QStringList{u"A03"_s, u"A04"_s, u"A05"_s, u"A06(补抽)"_s}));
    m_form->reject();
    // Received marks alone do not trigger a refresh on close.
    EXPECT_EQ(m_refreshes, 0);
}

// Shift-click and Ctrl-click pick several winners: 领奖标记 marks them all,
// 名额作废 asks once for all of them.
TEST_F(WinnerListManager, SeveralWinnersAreMarkedAndInvalidatedTogether)
{
    QTreeView* grid = m_form->grid();
    // Clicks the centre of the number cell with real mouse events, so the view applies the Shift
    // and Ctrl selection rules.
    const auto click = [&](const QString& plain, Qt::KeyboardModifiers modifiers) {
        const QModelIndex i = winnerIndex(plain).siblingAtColumn(TWinnerListModel::colNumber);
        ASSERT_TRUE(i.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(i).center());
    };
    click(u"A01"_s, Qt::NoModifier);
    // Shift extends the selection from A01 to A03.
    click(u"A03"_s, Qt::ShiftModifier);
    m_form->ToggleReceived();
    for (const QString& n : {u"A01"_s, u"A02"_s, u"A03"_s}) {
        EXPECT_TRUE(m_form->model()->winnerAt(winnerIndex(n)).Receive) << n.toStdString();
    }
    EXPECT_FALSE(m_form->model()->winnerAt(winnerIndex(u"A04"_s)).Receive);

    // One more with Ctrl: not all are marked, so the mark goes on A04 only.
    click(u"A05"_s, Qt::ControlModifier);
    // A05, unmarked, is in the selection now, so the toggle marks; A01 to A03 keep their marks and
    // A04, not selected, stays unmarked.
    m_form->ToggleReceived();
    EXPECT_TRUE(m_form->model()->winnerAt(winnerIndex(u"A05"_s)).Receive);
    EXPECT_TRUE(m_form->model()->winnerAt(winnerIndex(u"A01"_s)).Receive);
    EXPECT_FALSE(m_form->model()->winnerAt(winnerIndex(u"A04"_s)).Receive);
    {
        // All marked now: taking the marks back asks once.
        TBoxAnswer yes(QMessageBox::Yes);
        // All four selected winners are marked, so the toggle takes the marks back and asks once.
        m_form->ToggleReceived();
        EXPECT_EQ(yes.texts, (QStringList{u"确认取消已领奖标记？"_s}));
    }
    for (const QString& n : {u"A01"_s, u"A02"_s, u"A03"_s, u"A05"_s}) {
        EXPECT_FALSE(m_form->model()->winnerAt(winnerIndex(n)).Receive) << n.toStdString();
    }

    EXPECT_TRUE(m_form->button(u"名额作废"_s)->isEnabled());
    EXPECT_FALSE(m_form->button(u"取消作废"_s)->isEnabled());
    {
        TBoxAnswer yes(QMessageBox::Yes);
        // One question names the count of selected winners, 4.
        m_form->InvalidateCurrent();
        EXPECT_EQ(yes.texts, (QStringList{u"确认作废记录：选中的4个中奖名额？"_s}));
    }
    // A04 was not selected, so it alone keeps its plain number besides the supplementary A06.
    EXPECT_EQ(numbers(),
              (QStringList{u"A01(作废)"_s, u"A02(作废)"_s, u"A03(作废)"_s, u"A04"_s, u"A05(作废)"_s, u"A06(补抽)"_s}));
    EXPECT_TRUE(m_form->button(u"取消作废"_s)->isEnabled());
    // Every selected winner is invalidated, so only restoring is offered.
    EXPECT_FALSE(m_form->button(u"名额作废"_s)->isEnabled());
    // A mixed selection restores only the invalidated ones.
    click(u"A04"_s, Qt::ControlModifier);
    // With A04 added the selection is mixed, and invalidating is offered again.
    EXPECT_TRUE(m_form->button(u"名额作废"_s)->isEnabled());
    {
        TBoxAnswer yes(QMessageBox::Yes);
        // Five are selected but the question counts 4: only the invalidated ones are restored.
        m_form->RestoreCurrent();
        EXPECT_EQ(yes.texts, (QStringList{u"确认取消作废：选中的4个中奖名额？"_s}));
    }
    EXPECT_EQ(numbers().filter(u"作废"_s).size(), 0);
    // A plain click selects one alone again (and leaves no modifier held
    // for the tests after this one).
    click(u"A02"_s, Qt::NoModifier);
    EXPECT_EQ(m_form->grid()->selectionModel()->selectedRows().size(), 1);
    m_form->reject();
    // The invalidations cause one refresh on close; the received marks add none.
    EXPECT_EQ(m_refreshes, 1);
}

// The winners carry row numbers like the other grid (per prize when grouped),
// and the columns fill the window instead of cutting texts.
TEST_F(WinnerListManager, RowNumbersAndColumnsThatFillTheWindow)
{
    m_form->resize(1400, 700);
    QApplication::processEvents();
    // Grouped, the row numbers start again for each prize: 1 to 3 for each.
    EXPECT_EQ(m_form->rowNumbersShown(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"1"_s, u"2"_s, u"3"_s}));
    auto* indicator = m_form->grid()->findChild<QWidget*>(u"rowIndicator"_s);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->width(), 40);
    // QRect::right() is left + width − 1, so adding one gives the first column right of the
    // indicator, which must be the viewport's left edge.
    EXPECT_EQ(indicator->geometry().right() + 1, m_form->grid()->viewport()->geometry().left());

    QHeaderView* header = m_form->grid()->header();
    // Sums the widths of the visible columns.
    const auto used = [&]() {
        int sum = 0;
        for (int c = 0; c < header->count(); ++c) {
            sum += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        }
        return sum;
    };
    EXPECT_EQ(used(), m_form->grid()->viewport()->width());
    // Spare width goes to the memo column, which grows beyond its default width.
    EXPECT_GT(header->sectionSize(TWinnerListModel::colMemo), TWinnerListModel::columnWidth(TWinnerListModel::colMemo));

    // Narrow: every text still fits its column; the grid scrolls instead.
    m_form->groupBox()->setChecked(false);
    m_form->resize(700, 500);
    QApplication::processEvents();
    // Ungrouped, the numbers run on from 1 over all winners.
    EXPECT_EQ(m_form->rowNumbersShown().mid(0, 3), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // Each prize, number and time text fits its column by the grid font's metrics; a narrow window
    // scrolls rather than cutting them.
    const QFontMetrics fm(m_form->grid()->font());
    for (const int c :
         {int(TWinnerListModel::colPrize), int(TWinnerListModel::colNumber), int(TWinnerListModel::colDateTime)}) {
        for (int n = 0; n < m_form->model()->winnerCount(); ++n) {
            const QString text = m_form->model()->indexOfWinner(n, c).data().toString();
            EXPECT_GE(header->sectionSize(c), fm.horizontalAdvance(text)) << text.toStdString();
        }
    }
}

// The history export is in the program's code page, like History.txt.
TEST_F(WinnerListManager, HistoryExportIsWrittenInTheProgramsCodePage)
{
    m_data->HistoryLines = {u"2024-01-20 20:01:00 一等奖 第1批 共3名"_s, u"A01 䶮"_s};
    m_form->SetTab(TfrmWinnerListEdit::tabHistory);
    const QString file = m_dir.filePath(u"历史.txt"_s);
    QString error;
    ASSERT_TRUE(m_form->saveHistory(file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Lines are written through TextCodec::toGbk and each ends with CR LF, the last one too.
    EXPECT_EQ(bytes, TextCodec::toGbk(u"2024-01-20 20:01:00 一等奖 第1批 共3名\r\nA01 䶮\r\n"_s));
    // Checks the raw bytes right after the timestamp as a literal, independently of TextCodec.
    EXPECT_TRUE(bytes.startsWith("2024-01-20 20:01:00 \xD2\xBB\xB5\xC8\xBD\xB1"));
}

TEST_F(WinnerListManager, PictureWallHistoryAndTheirExports)
{
    // The window's size sets the width the wall is laid out in.
    m_form->resize(900, 600);
    m_form->SetTab(TfrmWinnerListEdit::tabPictures);
    const auto& wall = m_form->pictureLayout();
    int bands = 0;
    int cells = 0;
    for (const auto& item : wall.Items) {
        (item.Row < 0 ? bands : cells) += 1;
    }
    EXPECT_EQ(bands, 2);
    EXPECT_EQ(cells, 6);
    // The picture is drawn at the layout's full size.
    EXPECT_EQ(m_form->picture().size(), QSize(wall.Width, wall.Height));
    // The prize band is orange.
    EXPECT_EQ(m_form->picture().pixelColor(wall.Width - 3, 10), QColor(0xFF, 0xA5, 0x00));
    QString error;
    const QString bmp = m_dir.filePath(u"wall.bmp"_s);
    ASSERT_TRUE(m_form->savePicture(bmp, &error)) << error.toStdString();
    EXPECT_EQ(QImage(bmp).size(), m_form->picture().size());

    m_data->HistoryLines = {u"第一行"_s, u"第二行"_s};
    m_form->SetTab(TfrmWinnerListEdit::tabHistory);
    EXPECT_EQ(m_form->historyText()->toPlainText(), u"第一行\n第二行"_s);
    // The history tab hides the invalidate button.
    EXPECT_FALSE(m_form->button(u"名额作废"_s)->isVisible());
    {
        TBoxAnswer yes(QMessageBox::Yes);
        // Clearing asks first; Yes empties the lines and the view.
        m_form->ClearHistory();
        EXPECT_EQ(yes.texts, (QStringList{u"确认清空所有中奖历史记录？(清空后当奖中奖名单数据还在)"_s}));
    }
    EXPECT_TRUE(m_data->HistoryLines.isEmpty());
    EXPECT_TRUE(m_form->historyText()->toPlainText().isEmpty());
    // The history file stays in place after clearing.
    EXPECT_TRUE(QFileInfo::exists(m_data->paths().HistoryFile));
}

// An undone round keeps its block in History.txt; the history tab marks it,
// and only it, and saving the view keeps the mark while History.txt stays as
// it was written.
TEST_F(WinnerListManager, HistoryTabMarksUndoneRounds)
{
    const QDateTime first(QDate(2024, 1, 20), QTime(20, 1, 0));
    const QDateTime undone = first.addSecs(60);
    const QDateTime again = first.addSecs(120);
    TWinnerStore store(*m_data->database());
    TWinnerBatch b = batch(0, 2, false);
    b.DateTime = undone;
    // Batch 2 of prize 0 is drawn at the undone time and deleted, then drawn again a minute later
    // with other winners.
    ASSERT_TRUE(store.insertWinners(b, {u"A07"_s, u"A08"_s}));
    ASSERT_TRUE(store.deleteBatch(0, 2));
    b.DateTime = again;
    ASSERT_TRUE(store.insertWinners(b, {u"A09"_s, u"A10"_s}));

    QStringList lines;
    // Both rounds stay in the history lines, the undone one included, as the history file keeps
    // them.
    TDrawHistory::AppendRound(lines, u"一等奖"_s, 2, {u"A07"_s, u"A08"_s}, false, undone);
    TDrawHistory::AppendRound(lines, u"一等奖"_s, 2, {u"A09"_s, u"A10"_s}, false, again);
    m_data->HistoryLines = lines;
    // Written to disk so the file can be compared once the view has been saved elsewhere.
    ASSERT_TRUE(TDrawHistory::Save(lines, m_data->paths().HistoryFile, nullptr));
    m_form->SetTab(TfrmWinnerListEdit::tabHistory);
    const QStringList shown = m_form->historyText()->toPlainText().split(u'\n');
    ASSERT_EQ(shown.size(), lines.size());
    // Only the header of the round whose batch was deleted gets the mark; the round drawn again,
    // with the same prize and batch number, does not.
    EXPECT_EQ(shown.at(1), TDrawHistory::HeaderLine(u"一等奖"_s, 2, 2, undone) + u"  (已撤销)"_s);
    EXPECT_EQ(shown.at(6), TDrawHistory::HeaderLine(u"一等奖"_s, 2, 2, again)) << "the round drawn again is real";
    EXPECT_EQ(shown.filter(u"已撤销"_s).size(), 1);

    QString error;
    const QString copy = m_dir.filePath(u"history-copy.txt"_s);
    ASSERT_TRUE(m_form->saveHistory(copy, &error)) << error.toStdString();
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Written like History.txt: GB18030 with CR LF line ends.
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains(TextCodec::toGbk(u"(已撤销)"_s)));
    EXPECT_FALSE(bytes.contains(u"已撤销"_s.toUtf8()));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Decoding the copy and splitting at CR LF gives back the shown lines.
    EXPECT_EQ(TextCodec::fromGbk(bytes).split(u"\r\n"_s).mid(0, shown.size()), shown);
    QStringList onDisk;
    ASSERT_TRUE(TDrawHistory::Load(m_data->paths().HistoryFile, &onDisk, nullptr));
    // The history file on disk has no mark; it holds the lines as saved above.
    EXPECT_EQ(onDisk, lines) << "History.txt keeps its format";
}

TEST_F(WinnerListManager, PrintWizardWritesTheListAsPdf)
{
    REQUIRE_POPPLER();
    // A received winner prints "√" in the received column.
    m_form->grid()->setCurrentIndex(winnerIndex(u"A02"_s));
    m_form->ToggleReceived();
    TdlgPrintGuide wizard(m_form->grid(), u"中奖名单"_s, m_dir.path());
    EXPECT_EQ(wizard.windowTitle(), u"打印向导"_s);
    // The picture column cannot be chosen.
    QListWidgetItem* picture = wizard.fieldList()->item(TWinnerListModel::colImage);
    EXPECT_FALSE(picture->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(picture->checkState(), Qt::Unchecked);
    // Next moves to the printer page, where the print button appears.
    wizard.Next();
    ASSERT_EQ(wizard.step(), 1);
    EXPECT_TRUE(wizard.button(u"打印(&P)"_s));
    // Choosing the PDF entry makes Print write the file given.
    wizard.printerBox()->setCurrentText(TdlgPrintGuide::PdfEntry());
    const QString pdf = m_dir.filePath(u"list.pdf"_s);
    {
        TBoxAnswer ok(QMessageBox::Ok);
        // Printing to a PDF shows one message box that mentions PDF.
        ASSERT_TRUE(wizard.Print(pdf));
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_TRUE(ok.texts.first().contains(u"PDF"_s));
    }
    const QStringList pages = ReportTestSupport::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first();
    for (const QString& part :
         {u"中奖名单"_s, u"序号"_s, u"奖项名称"_s, u"中奖者"_s, u"第1页"_s, u"A06(补抽)"_s, u"√"_s, u"电视机"_s}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
    // Six data rows: line numbers 1 to 6 and no 7.
    EXPECT_TRUE(text.contains(u"员工6"_s));
    // A single received winner gives exactly one mark.
    EXPECT_EQ(text.count(u"√"_s), 1);
}

TEST(PrintWizard, RefusesAGridWithoutPrintableFieldsAndPrintsPageRanges)
{
    QStandardItemModel model(400, 2);
    model.setHorizontalHeaderLabels({u"隐藏"_s, u"图片"_s});
    // Column 0 is hidden below and column 1 carries true as header data in UserRole, which leaves
    // no field to print.
    model.setHeaderData(1, Qt::Horizontal, true, Qt::UserRole);
    for (int r = 0; r < 400; ++r) {
        model.setItem(r, 0, new QStandardItem(u"第%1行"_s.arg(r + 1)));
    }
    QTableView view;
    view.setModel(&model);
    view.setColumnHidden(0, true);
    {
        TdlgPrintGuide wizard(&view, u"未中奖名单"_s, QString());
        TBoxAnswer ok(QMessageBox::Ok);
        wizard.Next();
        // Next refuses with a message and stays on the first page.
        EXPECT_EQ(ok.texts, (QStringList{u"请选择所要打印字段！"_s}));
        EXPECT_EQ(wizard.step(), 0);
    }
    REQUIRE_POPPLER();
    // With column 0 shown again there is a field to print.
    view.setColumnHidden(0, false);
    QTemporaryDir dir;
    TdlgPrintGuide wizard(&view, u"未中奖名单"_s, dir.path());
    wizard.Next();
    ASSERT_NE(wizard.engine(), nullptr);
    // Four hundred rows fill at least seven pages.
    ASSERT_GE(wizard.engine()->pageCount(), 7);
    wizard.printerBox()->setCurrentText(TdlgPrintGuide::PdfEntry());
    // "1,3,5-7" picks pages 1, 3, 5, 6 and 7, five in all, printed in that order.
    wizard.pagesEdit()->setText(u"1,3,5-7"_s);
    wizard.pagesButton()->setChecked(true);
    const QString pdf = dir.filePath(u"range.pdf"_s);
    TBoxAnswer ok(QMessageBox::Ok);
    ASSERT_TRUE(wizard.Print(pdf));
    const QStringList pages = ReportTestSupport::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const int page = QList<int>{1, 3, 5, 6, 7}.at(i);
        EXPECT_TRUE(pages.at(i).contains(u"第%1页"_s.arg(page))) << pages.at(i).toStdString();
        EXPECT_TRUE(pages.at(i).contains(u"未中奖名单"_s));
    }
}

TEST(PrintPreview, ZoomStepsAndPageTurning)
{
    QStandardItemModel model(300, 1);
    model.setHorizontalHeaderLabels({u"号码"_s});
    for (int r = 0; r < 300; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
    }
    QTableView view;
    view.setModel(&model);
    TdlgPrintGuide wizard(&view, u"中奖名单"_s, QString());
    // BuildReport makes the engine without going through Next.
    ASSERT_TRUE(wizard.BuildReport());
    TdlgPrintPreview preview(*wizard.engine());
    EXPECT_EQ(preview.windowTitle(), u"打印预览"_s);
    EXPECT_EQ(preview.zoomText(), u"100%"_s);
    preview.button(u"放大"_s)->click();
    // One step of zoom adds 10 percentage points.
    EXPECT_EQ(preview.zoomText(), u"110%"_s);
    // Ten clicks bring 110% down to 10%; the further ten leave it there.
    for (int i = 0; i < 20; ++i) {
        preview.button(u"缩小"_s)->click();
    }
    EXPECT_EQ(preview.zoomText(), u"10%"_s);
    preview.button(u"最后"_s)->click();
    EXPECT_EQ(preview.page(), wizard.engine()->pageCount() - 1);
    preview.button(u"下页"_s)->click();
    // Next on the last page keeps the page.
    EXPECT_EQ(preview.page(), wizard.engine()->pageCount() - 1);
    preview.button(u"最前"_s)->click();
    preview.button(u"上页"_s)->click();
    // Previous on the first page keeps the page.
    EXPECT_EQ(preview.page(), 0);
    preview.fitPage();
    // Fitting the page shows its own text in place of a percentage.
    EXPECT_EQ(preview.zoomText(), u"全页"_s);
}

namespace {

// Answers the next file dialog with a file name, and every message box with
// OK, recording the texts of the message boxes.
class TDialogAnswer : public QObject
{
public:
    explicit TDialogAnswer(QString file)
        : m_file(std::move(file))
    {
        // Polls every 5 ms: a file dialog is given the file and accepted, and a message box is
        // closed with its first button.
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(m_file);
                static_cast<QDialog*>(dialog)->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                box->buttons().first()->click();
            }
        });
        m_timer.start(5);
    }
    QStringList texts;

private:
    QString m_file;
    QTimer m_timer;
};

// The mnemonic letters of the visible controls of a window.
QStringList mnemonics(const QWidget* window)
{
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Only controls that would show with the window count.
        if (!w->isVisibleTo(window)) {
            continue;
        }
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy()) {
            text = label->text();
        }
        // An empty text or one without "&" gives an empty sequence and is left out.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) {
            out << key.toString();
        }
    }
    return out;
}

// The text of a PDF in content order, without any white space: a cell
// wrapped onto two lines reads as one text again.
QString pdfRawText(const QString& pdf)
{
    QProcess p;
    // -raw keeps the order of the content; "-" sends the text to standard output.
    p.start(u"pdftotext"_s, {u"-raw"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    if (!p.waitForFinished(60000)) {
        // An empty text comes back if pdftotext does not finish within 60 s.
        return {};
    }
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.remove(QRegularExpression(u"\\s"_s));
    return text;
}

} // namespace

TEST(PrintWizard, EachControlHasItsOwnLetterAndAltPPrintsToTheChosenPdf)
{
    QStandardItemModel model(3, 1);
    model.setHorizontalHeaderLabels({u"号码"_s});
    for (int r = 0; r < 3; ++r) {
        model.setItem(r, 0, new QStandardItem(u"A%1"_s.arg(r)));
    }
    QTableView view;
    view.setModel(&model);
    QTemporaryDir dir;
    TdlgPrintGuide wizard(&view, u"中奖名单"_s, dir.path());
    wizard.show();
    // The wizard must be the active window for Alt+P to reach it.
    QApplication::setActiveWindow(&wizard);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    // The mnemonics are checked on both pages of the wizard: before Next and after it.
    for (int step = 0; step < 2; ++step) {
        if (step == 1) {
            wizard.Next();
            ASSERT_EQ(wizard.step(), 1);
        }
        const QStringList keys = mnemonics(&wizard);
        // A set smaller than the list means two controls share a letter.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(u' ').toStdString();
    }
    // "页(&P)" took Alt+P from printing before.
    EXPECT_FALSE(wizard.pagesButton()->text().contains(u"&P"_s));

    wizard.printerBox()->setCurrentText(TdlgPrintGuide::PdfEntry());
    const QString pdf = dir.filePath(u"alt-p.pdf"_s);
    // Made before the key press, so it is polling when the file dialog and the message box open.
    TDialogAnswer answer(pdf);
    // With the PDF entry chosen and no file given, Alt+P prints after asking for a file name,
    // which the answer supplies.
    QTest::keyClick(&wizard, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(QFileInfo::exists(pdf));
    // QTRY_ waits for the dialog chain to finish and the message to be recorded.
    QTRY_COMPARE(answer.texts, QStringList{u"已保存为PDF："_s + QDir::toNativeSeparators(pdf)});
    // A successful print closes the wizard.
    EXPECT_FALSE(wizard.isVisible());
}

TEST(PrintWizard, ColumnsTakeTheirContentsWidthAndLongCellsWrapInsteadOfBeingCut)
{
    REQUIRE_POPPLER();
    // Screen widths that gave "华为MateBoo" and a cut phone number before.
    struct Column
    {
        const char16_t* caption;
        int width;
    };
    // Narrow screen widths, so the print must size the columns by their content.
    const Column columns[] = {{u"奖项名称", 90}, {u"奖品", 80}, {u"中奖者", 150}, {u"手机", 40}};
    const QStringList row = {u"一等奖"_s, u"华为MateBook X Pro 笔记本电脑"_s, u"张三"_s, u"13800138000"_s};
    struct Case
    {
        int copies; // columns side by side: 4 fit one line, 12 must wrap
    };
    // One copy gives 4 columns side by side; three give 12.
    for (const Case c : {Case{1}, Case{3}}) {
        QStandardItemModel model(2, 4 * c.copies);
        QTableView view;
        view.setModel(&model);
        for (int k = 0; k < 4 * c.copies; ++k) {
            model.setHeaderData(k, Qt::Horizontal, QString::fromUtf16(columns[k % 4].caption));
            for (int r = 0; r < 2; ++r) {
                model.setItem(r, k, new QStandardItem(row.at(k % 4)));
            }
        }
        view.show();
        for (int k = 0; k < 4 * c.copies; ++k) {
            view.setColumnWidth(k, columns[k % 4].width);
        }
        QTemporaryDir dir;
        TdlgPrintGuide wizard(&view, u"中奖名单"_s, dir.path());
        wizard.Next();
        ASSERT_NE(wizard.engine(), nullptr);
        wizard.printerBox()->setCurrentText(TdlgPrintGuide::PdfEntry());
        const QString pdf = dir.filePath(u"wide.pdf"_s);
        TBoxAnswer ok(QMessageBox::Ok);
        ASSERT_TRUE(wizard.Print(pdf));
        const QString text = pdfRawText(pdf);
        // The row's texts joined without spaces, as pdfRawText strips all white space; each copy
        // of the row and each of the two rows must read whole.
        QString cells;
        for (const QString& cell : row) {
            cells += QString(cell).remove(u' ');
        }
        EXPECT_EQ(text.count(cells.repeated(c.copies)), 2) << c.copies << "\n" << text.toStdString();
        if (c.copies == 1) {
            // Room enough: nothing wraps, every cell reads whole on its line.
            const QStringList pages = ReportTestSupport::pdfPages(pdf);
            ASSERT_EQ(pages.size(), 1);
            // With one copy each long text stands whole on its line in the laid-out text, once per
            // row.
            for (const QString& whole : {u"华为MateBook"_s, u"笔记本电脑"_s, u"13800138000"_s}) {
                EXPECT_EQ(pages.first().count(whole), 2) << whole.toStdString() << "\n" << pages.first().toStdString();
            }
        }
    }
}

TEST_F(WinnerListManager, PrintedWinnersListCarriesTheCheckCodeOnEveryPage)
{
    REQUIRE_POPPLER();
    // Enough winners for three pages.
    QSqlQuery q(m_data->database()->connection());
    QStringList many;
    for (int i = 1; i <= 90; ++i) {
        many << u"B%1"_s.arg(i, 3, 10, QChar(u'0'));
    }
    TWinnerStore store(*m_data->database());
    // Ninety more winners for the second prize, batch 3, enough for three pages.
    ASSERT_TRUE(store.insertWinners(batch(1, 3, false), many));
    QString footer;
    QString title;
    // Captures the title and footer the form hands over, in place of opening the wizard.
    m_form->setPrintGridHandler([&](QAbstractItemView*, const QString& t, const QString& f) {
        title = t;
        footer = f;
    });
    // Reloads the list so the new winners are in the grid.
    m_form->RunQuery();
    m_form->PrintData();
    QString head;
    ASSERT_TRUE(TDrawLog::Head(m_data->database()->connection(), &head, nullptr));
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(title, u"中奖名单"_s);
    // The winners list hands over the check code as its footer.
    EXPECT_EQ(footer, u"校验码："_s + head);
    // The list of those who have not won carries none.
    m_form->SetTab(TfrmWinnerListEdit::tabNotWon);
    m_form->PrintData();
    EXPECT_EQ(title, u"未中奖名单"_s);
    EXPECT_TRUE(footer.isEmpty());

    TdlgPrintGuide wizard(m_form->grid(), u"中奖名单"_s, m_dir.path());
    // The footer is set here as the form would pass it.
    wizard.setFooter(u"校验码："_s + head);
    wizard.Next();
    wizard.printerBox()->setCurrentText(TdlgPrintGuide::PdfEntry());
    const QString pdf = m_dir.filePath(u"checked.pdf"_s);
    TBoxAnswer ok(QMessageBox::Ok);
    ASSERT_TRUE(wizard.Print(pdf));
    const QStringList pages = ReportTestSupport::pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    for (const QString& page : pages) {
        // Each page carries the check code once.
        EXPECT_EQ(page.count(u"校验码："_s + head), 1) << page.toStdString();
    }
}

TEST_F(WinnerListManager, HistoryPrintsOneReadableLineEachAtPrinterResolution)
{
    REQUIRE_POPPLER();
    QStringList history;
    for (int i = 1; i <= 150; ++i) {
        // Minutes run i % 60, zero-padded, so every line differs by its batch and number.
        history << u"2024-01-20 20:%1 一等奖 第%2批 A%3"_s.arg(i % 60, 2, 10, QChar(u'0'))
                       .arg(i)
                       .arg(i, 3, 10, QChar(u'0'));
    }
    // One round of many winners makes a line wider than the page.
    QStringList numbers;
    for (int i = 0; i < 60; ++i) {
        numbers << u"C%1"_s.arg(i, 3, 10, QChar(u'0'));
    }
    // Sixty numbers on one line, wider than the page.
    history << u"2024-01-20 21:00 特等奖 第1批 "_s + numbers.join(u' ');
    m_data->HistoryLines = history;
    m_form->SetTab(TfrmWinnerListEdit::tabHistory);
    const QString pdf = m_dir.filePath(u"history.pdf"_s);
    QString error;
    // false prints the history text; the wall test below passes true for the picture.
    ASSERT_TRUE(m_form->printToPdf(false, pdf, &error)) << error.toStdString();
    const QStringList pages = ReportTestSupport::pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    QStringList lines;
    for (const QString& page : pages) {
        for (const QString& line : page.split(u'\n')) {
            if (!line.trimmed().isEmpty()) {
                // simplified() collapses the spacing pdftotext puts between words.
                lines << line.simplified();
            }
        }
    }
    // Every line on a line of its own, in order, none written over another;
    // the long line wraps and all its numbers are there.
    ASSERT_GE(lines.size(), 151);
    // The first 150 lines come back one for one, in order.
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(lines.at(i), history.at(i));
    }
    // The rest joined by spaces give back the long line: it wraps at spaces and loses nothing.
    EXPECT_EQ(lines.mid(150).join(u' '), history.last());
}

TEST_F(WinnerListManager, PictureWallPrintsOverAsManyPagesAsItNeeds)
{
    REQUIRE_POPPLER();
    QStringList many;
    for (int i = 1; i <= 40; ++i) {
        many << u"P%1"_s.arg(i, 3, 10, QChar(u'0'));
    }
    TWinnerStore store(*m_data->database());
    // Forty more winners for the first prize make 43 there and 46 in all.
    ASSERT_TRUE(store.insertWinners(batch(0, 2, false), many));
    // A wide window: the wall is wider than A4 at screen size.
    m_form->resize(1900, 900);
    m_form->RunQuery();
    m_form->SetTab(TfrmWinnerListEdit::tabPictures);
    // The wide window makes the wall more than 1000 pixels wide.
    ASSERT_GT(m_form->picture().width(), 1000);
    const QString pdf = m_dir.filePath(u"wall.pdf"_s);
    QString error;
    ASSERT_TRUE(m_form->printToPdf(true, pdf, &error)) << error.toStdString();
    QProcess render;
    // Renders each page at 30 dpi as wall-<n>.png in the test folder.
    render.start(u"pdftoppm"_s, {u"-r"_s, u"30"_s, u"-png"_s, pdf, m_dir.filePath(u"wall"_s)});
    ASSERT_TRUE(render.waitForFinished(60000));
    // Sorted by name, so the first image is the first page.
    const QStringList images = QDir(m_dir.path()).entryList({u"wall-*.png"_s}, QDir::Files, QDir::Name);
    // 46 winners in rows of five need more than one A4 page at this width.
    ASSERT_GE(images.size(), 2);
    const QImage first(m_dir.filePath(images.first()));
    ASSERT_FALSE(first.isNull());
    // The first prize's orange band runs across the page to its right
    // margin: the fifth column is on the paper.
    int orangeRight = -1;
    // Scans columns from the right edge inwards over the top quarter; the first column with an
    // orange pixel is the band's right end.
    for (int x = first.width() - 1; x >= 0 && orangeRight < 0; --x) {
        for (int y = 0; y < first.height() / 4; ++y) {
            const QColor c = first.pixelColor(x, y);
            // Loose bounds around orange (255, 165, 0), so the scaled and smoothed band still
            // counts.
            if (c.red() > 200 && c.green() > 120 && c.green() < 200 && c.blue() < 80) {
                orangeRight = x;
                break;
            }
        }
    }
    // The band reaching past nine tenths of the page width shows the wall scaled to the page, its
    // fifth column included.
    EXPECT_GT(orangeRight, first.width() * 9 / 10);
    EXPECT_LT(orangeRight, first.width());
    // Every page carries part of the wall.
    for (const QString& name : images) {
        const QImage page(m_dir.filePath(name));
        bool ink = false;
        // Samples every other pixel; any grey below 250 counts as ink.
        for (int y = 0; y < page.height() && !ink; y += 2) {
            for (int x = 0; x < page.width() && !ink; x += 2) {
                ink = qGray(page.pixel(x, y)) < 250;
            }
        }
        EXPECT_TRUE(ink) << name.toStdString();
    }
}

namespace {

// The CUPS queue that tools/cups-pdf-queue.sh sets up (test.sh runs it):
// Debian's cups-pdf, which writes every job as a PDF file.
const QString kPdfQueue = u"CorvalaPDF"_s;

// Where cups-pdf puts the files of whoever prints: "Out" in its
// configuration, "${HOME}/PDF" by default.
QString cupsPdfFolder()
{
    // The default when the configuration is missing or sets no Out.
    QString out = u"${HOME}/PDF"_s;
    QFile conf(u"/etc/cups/cups-pdf.conf"_s);
    if (conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(u'\n')) {
            const QString t = line.trimmed();
            if (t.startsWith(u"Out "_s) || t.startsWith(u"Out\t"_s)) {
                // mid(4) skips "Out" and its separator; a later Out line replaces an earlier one.
                out = t.mid(4).trimmed();
            }
        }
    }
    out.replace(u"${HOME}"_s, QDir::homePath());
    // USER falls back to LOGNAME when it is not set.
    out.replace(u"${USER}"_s, qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")));
    return out;
}

// cups-pdf names the file after the job's title; the token finds ours.
QString waitForQueuedPdf(const QString& token)
{
    const QDir folder(cupsPdfFolder());
    // Polls up to 600 times at 100 ms, about 60 s, for a PDF whose name contains the token.
    for (int i = 0; i < 600; ++i) {
        const QStringList found = folder.entryList({u"*"_s + token + u"*.pdf"_s}, QDir::Files);
        if (!found.isEmpty()) {
            const QString file = folder.filePath(found.first());
            // cups-pdf renames the finished file into place; give the
            // rename a moment to settle before reading.
            QTest::qWait(200);
            return file;
        }
        QTest::qWait(100);
    }
    // An empty path means nothing arrived in time.
    return {};
}

int pdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    if (!p.waitForFinished(30000)) {
        return -1;
    }
    // Reads the page count from pdfinfo's "Pages:" line; a timeout or a missing line gives −1.
    const QRegularExpressionMatch m = QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption)
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Prints through a real CUPS queue. In CI the queue must be there (test.sh
// starts cupsd and adds it); on a developer's machine without it the test
// says how to get one and skips.
TEST_F(WinnerListManager, PrintsListHistoryAndWallThroughARealCupsQueue)
{
    REQUIRE_POPPLER();
    if (QPrinterInfo::printerInfo(kPdfQueue).isNull()) {
        const std::string why = "no CUPS queue \"CorvalaPDF\": run tools/cups-pdf-queue.sh as root (test.sh does) "
                                "to start cupsd and add Debian's cups-pdf queue";
        // In CI a missing queue fails the test; elsewhere it is skipped.
        if (qEnvironmentVariable("CI") == u"true") {
            FAIL() << why;
        }
        GTEST_SKIP() << why;
    }
    // Short: cups-pdf cuts file names to 64 characters, and the title's
    // Chinese takes 47 of them.
    const QString token = u"k%1"_s.arg(QDateTime::currentMSecsSinceEpoch() % 1000000, 6, 10, QChar(u'0'));

    // The winners list through the wizard.
    {
        TdlgPrintGuide wizard(m_form->grid(), u"中奖名单-"_s + token + u"a"_s, m_dir.path());
        // The footer is the form's own check code text.
        wizard.setFooter(m_form->checkCodeText());
        wizard.Next();
        wizard.printerBox()->setCurrentText(kPdfQueue);
        ASSERT_EQ(wizard.printerBox()->currentText(), kPdfQueue);
        TBoxAnswer ok(QMessageBox::Ok);
        // Print() without a file sends the job to the chosen queue; no message box is expected.
        ASSERT_TRUE(wizard.Print());
        EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join(u'\n').toStdString();
    }
    const QString list = waitForQueuedPdf(token + u"a"_s);
    ASSERT_FALSE(list.isEmpty()) << "cups-pdf wrote nothing into " << cupsPdfFolder().toStdString();
    const QString listText = ReportTestSupport::pdfPages(list).join(u'\n');
    for (const QString& part : {u"中奖名单"_s, u"打印日期"_s, u"序号"_s, u"奖项名称"_s, u"中奖者"_s, u"一等奖"_s,
                                u"电视机"_s, u"员工"_s, u"校验码"_s}) {
        EXPECT_TRUE(listText.contains(part)) << part.toStdString() << "\n" << listText.toStdString();
    }

    // The history and the picture wall go straight to the printer.
    m_data->HistoryLines = {u"一等奖 第一批 张三 李四"_s, u"二等奖 第二批 王五"_s};
    m_form->SetTab(TfrmWinnerListEdit::tabHistory);
    {
        QPrinter printer(QPrinterInfo::printerInfo(kPdfQueue), QPrinter::HighResolution);
        // The document name carries the token, so the queue's file can be found by it.
        printer.setDocName(u"history-"_s + token + u"b"_s);
        QString error;
        ASSERT_TRUE(m_form->printHistory(&printer, &error)) << error.toStdString();
    }
    const QString history = waitForQueuedPdf(token + u"b"_s);
    ASSERT_FALSE(history.isEmpty());
    const QString historyText = ReportTestSupport::pdfPages(history).join(u'\n');
    for (const QString& line : std::as_const(m_data->HistoryLines)) {
        // Each word is looked for on its own, since the printed spacing may differ.
        for (const QString& word : line.split(u' ')) {
            EXPECT_TRUE(historyText.contains(word)) << word.toStdString() << "\n" << historyText.toStdString();
        }
    }

    QStringList many;
    for (int i = 1; i <= 40; ++i) {
        many << u"P%1"_s.arg(i, 3, 10, QChar(u'0'));
    }
    // Forty more winners make 46, as in the wall test above.
    ASSERT_TRUE(TWinnerStore(*m_data->database()).insertWinners(batch(0, 2, false), many));
    m_form->resize(1900, 900);
    m_form->RunQuery();
    m_form->SetTab(TfrmWinnerListEdit::tabPictures);
    {
        QPrinter printer(QPrinterInfo::printerInfo(kPdfQueue), QPrinter::HighResolution);
        printer.setDocName(u"wall-"_s + token + u"c"_s);
        QString error;
        ASSERT_TRUE(m_form->printPicture(&printer, &error)) << error.toStdString();
    }
    const QString wall = waitForQueuedPdf(token + u"c"_s);
    ASSERT_FALSE(wall.isEmpty());
    // 46 winners in rows of five do not fit one A4 page at this width.
    EXPECT_GE(pdfPageCount(wall), 2);
    for (const QString& file : {list, history, wall}) {
        // The files go into the queue's shared output folder, so they are removed after checking.
        QFile::remove(file);
    }
}
