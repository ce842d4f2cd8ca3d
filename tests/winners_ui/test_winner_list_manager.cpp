// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTestSupport.h"

#include "core/TfrmPublic.h"
#include "core/db/TDrawLog.h"
#include "draw/task/TDrawHistory.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/export/TExportTable.h"
#include "winners/report/TReportEngine.h"
#include "winners/ui/TWinnerListModel.h"
#include "winners/ui/TdlgPrintGuide.h"
#include "winners/ui/TfrmWinnerListEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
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
    QTimer m_timer;
};

class WinnerListManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data = std::make_unique<TfrmPublic>(m_dir.path());
        m_data->Startup();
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
        m_data->prizes() = {a, b};
        QSqlQuery q(m_data->database()->connection());
        for (int i = 1; i <= 12; ++i) {
            q.prepare(u"INSERT INTO users (Number, Memo, Group_ID) VALUES (?, ?, 1)"_s);
            q.addBindValue(u"A%1"_s.arg(i, 2, 10, QChar(u'0')));
            q.addBindValue(u"员工%1"_s.arg(i));
            ASSERT_TRUE(q.exec());
        }
        TWinnerStore store(*m_data->database());
        ASSERT_TRUE(store.insertWinners(batch(0, 1, false), {u"A01"_s, u"A02"_s, u"A03"_s}));
        ASSERT_TRUE(store.insertWinners(batch(1, 1, false), {u"A04"_s, u"A05"_s}));
        ASSERT_TRUE(store.insertWinners(batch(1, 2, true), {u"A06"_s}));
        m_form = std::make_unique<TfrmWinnerListEdit>(*m_data);
        m_form->setRefreshHandler([this]() { ++m_refreshes; });
        m_form->show();
        QApplication::processEvents();
    }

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
        m_form->model()->forEachWinner([&](const TWinnerListRow& r, int) {
            out << r.Number;
            return true;
        });
        return out;
    }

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
    EXPECT_EQ(m_form->prizeBox()->count(), 3);
    EXPECT_EQ(m_form->batchBox()->count(), 5); // [全部] and 4 batches
    TWinnerListModel* model = m_form->model();
    ASSERT_TRUE(model->grouped());
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), u"01) 一等奖 (中奖名额：10名)"_s);
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 3);
    EXPECT_TRUE(m_form->grid()->isExpanded(model->index(1, 0)));
    EXPECT_EQ(numbers(), (QStringList{u"A01"_s, u"A02"_s, u"A03"_s, u"A04"_s, u"A05"_s, u"A06(补抽)"_s}));
    EXPECT_EQ(model->index(0, TWinnerListModel::colMemo, model->index(0, 0)).data().toString(), u"员工1"_s);

    // A chosen prize turns grouping off; all prizes group and expand again.
    m_form->prizeBox()->setCurrentIndex(2);
    EXPECT_FALSE(model->grouped());
    EXPECT_EQ(model->rowCount(), 3);
    m_form->batchBox()->setCurrentIndex(2);
    EXPECT_EQ(numbers(), (QStringList{u"A06(补抽)"_s}));
    m_form->prizeBox()->setCurrentIndex(0);
    EXPECT_EQ(m_form->batchBox()->currentIndex(), 0);
    EXPECT_TRUE(model->grouped());
    EXPECT_TRUE(m_form->grid()->isExpanded(model->index(0, 0)));
    m_form->groupBox()->setChecked(false);
    EXPECT_FALSE(model->grouped());
    EXPECT_EQ(model->rowCount(), 6);
}

TEST_F(WinnerListManager, InvalidatingASupplementaryWinnerShowsItAndRefreshesOnClose)
{
    const QModelIndex a06 = winnerIndex(u"A06"_s);
    ASSERT_TRUE(a06.isValid());
    m_form->grid()->setCurrentIndex(a06);
    EXPECT_TRUE(m_form->button(u"名额作废"_s)->isEnabled());
    EXPECT_FALSE(m_form->button(u"取消作废"_s)->isEnabled());
    const QString headBefore = m_form->checkCodeLabel()->text();
    {
        TBoxAnswer yes(QMessageBox::Yes);
        m_form->InvalidateCurrent();
        ASSERT_EQ(yes.texts, (QStringList{u"确认作废记录\"A06(补抽)\"？"_s}));
    }
    // The check code follows the draw log's head, which the change moved on.
    QString head;
    ASSERT_TRUE(TDrawLog::Head(m_data->database()->connection(), &head, nullptr));
    EXPECT_EQ(m_form->checkCodeLabel()->text(), u"校验码："_s + head);
    EXPECT_NE(m_form->checkCodeLabel()->text(), headBefore);
    EXPECT_EQ(numbers().last(), u"A06(作废)"_s);
    const QModelIndex row = winnerIndex(u"A06"_s);
    EXPECT_EQ(row.siblingAtColumn(TWinnerListModel::colInvalid).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(row.siblingAtColumn(TWinnerListModel::colInvalid).siblingAtRow(0).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(row.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_TRUE(m_form->button(u"取消作废"_s)->isEnabled());

    // The list export leaves it out even while it is shown; the row stays.
    TExportTable table;
    QString error;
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
    EXPECT_EQ(m_form->notWonModel()->rowAt(0).GroupName, u"默认名单"_s);
    ASSERT_TRUE(m_form->exportTable(TfrmWinnerListEdit::tabNotWon, &table, &error));
    EXPECT_EQ(table.rows.size(), 6);
    EXPECT_EQ(table.titles, (QStringList{u"抽奖号码(姓名)"_s, u"备注"_s, u"所属名单"_s}));

    m_form->reject();
    EXPECT_EQ(m_refreshes, 1);
}

TEST_F(WinnerListManager, ReceivedMarksDoNotRefreshTheDrawScreen)
{
    const QModelIndex a01 = winnerIndex(u"A01"_s);
    m_form->grid()->setCurrentIndex(a01);
    m_form->ToggleReceived();
    EXPECT_TRUE(m_form->model()->winnerAt(winnerIndex(u"A01"_s)).Receive);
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
    ASSERT_TRUE(m_form->model()->setData(box, Qt::Checked, Qt::CheckStateRole));
    m_form->hideReceivedBox()->setChecked(true);
    EXPECT_EQ(numbers(), (QStringList{u"A03"_s, u"A04"_s, u"A05"_s, u"A06(补抽)"_s}));
    m_form->reject();
    EXPECT_EQ(m_refreshes, 0);
}

TEST_F(WinnerListManager, PictureWallHistoryAndTheirExports)
{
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
    EXPECT_FALSE(m_form->button(u"名额作废"_s)->isVisible());
    {
        TBoxAnswer yes(QMessageBox::Yes);
        m_form->ClearHistory();
        EXPECT_EQ(yes.texts, (QStringList{u"确认清空所有中奖历史记录？(清空后当奖中奖名单数据还在)"_s}));
    }
    EXPECT_TRUE(m_data->HistoryLines.isEmpty());
    EXPECT_TRUE(m_form->historyText()->toPlainText().isEmpty());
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
    ASSERT_TRUE(store.insertWinners(b, {u"A07"_s, u"A08"_s}));
    ASSERT_TRUE(store.deleteBatch(0, 2));
    b.DateTime = again;
    ASSERT_TRUE(store.insertWinners(b, {u"A09"_s, u"A10"_s}));

    QStringList lines;
    TDrawHistory::AppendRound(lines, u"一等奖"_s, 2, {u"A07"_s, u"A08"_s}, false, undone);
    TDrawHistory::AppendRound(lines, u"一等奖"_s, 2, {u"A09"_s, u"A10"_s}, false, again);
    m_data->HistoryLines = lines;
    ASSERT_TRUE(TDrawHistory::Save(lines, m_data->paths().HistoryFile, nullptr));
    m_form->SetTab(TfrmWinnerListEdit::tabHistory);
    const QStringList shown = m_form->historyText()->toPlainText().split(u'\n');
    ASSERT_EQ(shown.size(), lines.size());
    EXPECT_EQ(shown.at(1), TDrawHistory::HeaderLine(u"一等奖"_s, 2, 2, undone) + u"  (已撤销)"_s);
    EXPECT_EQ(shown.at(6), TDrawHistory::HeaderLine(u"一等奖"_s, 2, 2, again)) << "the round drawn again is real";
    EXPECT_EQ(shown.filter(u"已撤销"_s).size(), 1);

    QString error;
    const QString copy = m_dir.filePath(u"history-copy.txt"_s);
    ASSERT_TRUE(m_form->saveHistory(copy, &error)) << error.toStdString();
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(u"(已撤销)"_s));
    QStringList onDisk;
    ASSERT_TRUE(TDrawHistory::Load(m_data->paths().HistoryFile, &onDisk, nullptr));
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
    wizard.Next();
    ASSERT_EQ(wizard.step(), 1);
    EXPECT_TRUE(wizard.button(u"打印(&P)"_s));
    wizard.printerBox()->setCurrentText(TdlgPrintGuide::PdfEntry());
    const QString pdf = m_dir.filePath(u"list.pdf"_s);
    {
        TBoxAnswer ok(QMessageBox::Ok);
        ASSERT_TRUE(wizard.Print(pdf));
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_TRUE(ok.texts.first().contains(u"PDF"_s));
    }
    const QStringList pages = ReportTestSupport::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first();
    for (const QString& part : {u"中奖名单"_s, u"序号"_s, u"奖项名称"_s, u"中奖者"_s, u"第1页"_s, u"A06(补抽)"_s,
                                u"√"_s, u"电视机"_s}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
    // Six data rows: line numbers 1 to 6 and no 7.
    EXPECT_TRUE(text.contains(u"员工6"_s));
    EXPECT_EQ(text.count(u"√"_s), 1);
}

TEST(PrintWizard, RefusesAGridWithoutPrintableFieldsAndPrintsPageRanges)
{
    QStandardItemModel model(400, 2);
    model.setHorizontalHeaderLabels({u"隐藏"_s, u"图片"_s});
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
        EXPECT_EQ(ok.texts, (QStringList{u"请选择所要打印字段！"_s}));
        EXPECT_EQ(wizard.step(), 0);
    }
    REQUIRE_POPPLER();
    view.setColumnHidden(0, false);
    QTemporaryDir dir;
    TdlgPrintGuide wizard(&view, u"未中奖名单"_s, dir.path());
    wizard.Next();
    ASSERT_NE(wizard.engine(), nullptr);
    ASSERT_GE(wizard.engine()->pageCount(), 7);
    wizard.printerBox()->setCurrentText(TdlgPrintGuide::PdfEntry());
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
    ASSERT_TRUE(wizard.BuildReport());
    TdlgPrintPreview preview(*wizard.engine());
    EXPECT_EQ(preview.windowTitle(), u"打印预览"_s);
    EXPECT_EQ(preview.zoomText(), u"100%"_s);
    preview.button(u"放大"_s)->click();
    EXPECT_EQ(preview.zoomText(), u"110%"_s);
    for (int i = 0; i < 20; ++i) {
        preview.button(u"缩小"_s)->click();
    }
    EXPECT_EQ(preview.zoomText(), u"10%"_s);
    preview.button(u"最后"_s)->click();
    EXPECT_EQ(preview.page(), wizard.engine()->pageCount() - 1);
    preview.button(u"下页"_s)->click();
    EXPECT_EQ(preview.page(), wizard.engine()->pageCount() - 1);
    preview.button(u"最前"_s)->click();
    preview.button(u"上页"_s)->click();
    EXPECT_EQ(preview.page(), 0);
    preview.fitPage();
    EXPECT_EQ(preview.zoomText(), u"全页"_s);
}
