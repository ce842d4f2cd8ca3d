// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/dialogs/TTaskDialogs.h"
#include "draw/dialogs/TfrmAddedLottery.h"
#include "draw/dialogs/TfrmStartTaskDialog.h"
#include "draw/dialogs/TfrmUndoLotteryDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Uses EXPECT, not ASSERT, so a missing child is reported by its name and the test goes on; the
// return value is whatever findChild found.
template <class T> T* child(QObject* parent, QStringView name)
{
    T* found = parent->findChild<T*>(name.toString());
    EXPECT_NE(found, nullptr) << name.toString().toStdString();
    return found;
}

QStringList comboItems(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

// findChildren searches recursively, so labels inside nested layouts or containers are collected
// too.
QStringList labelTexts(QWidget* dialog)
{
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// Only the title, place count and drawn count are set; every other field keeps its default.
TPrize makePrize(const QString& title, int total, int accumul)
{
    TPrize prize;
    prize.Prize = title;
    prize.Total = total;
    prize.Accumul = accumul;
    return prize;
}

// Finished: done and over-drawn (after a supplementary draw) and a prize
// without places; open: one partly drawn, one untouched.
TPrizes samplePrizes()
{
    // Cases by drawn count: 1 of 1 is done, 13 of 10 is over-drawn, and 0 of 0 has no places. Both
    // 2 of 4 and 0 of 5 are still open.
    return {makePrize(QStringLiteral("一等奖"), 1, 1), makePrize(QStringLiteral("二等奖"), 4, 2),
            makePrize(QStringLiteral("三等奖"), 10, 13), makePrize(QStringLiteral("四等奖"), 5, 0),
            makePrize(QStringLiteral("纪念奖"), 0, 0)};
}

QList<TBatchWinner> sampleBatch()
{
    // All rows share prize index 2 and batch 3, the key the undo dialog is expected to report. The
    // winner column mixes number strings and a name.
    return {{2, 3, QStringLiteral("(补抽)三等奖"), QStringLiteral("000123")},
            {2, 3, QStringLiteral("(补抽)三等奖"), QStringLiteral("张三")},
            {2, 3, QStringLiteral("(补抽)三等奖"), QStringLiteral("000777")}};
}

// Runs `action` once the modal dialog the next call opens is up.
void whenModal(std::function<void(QWidget*)> action)
{
    // A zero-delay timer fires at the first turn of an event loop, which is the modal exec()
    // started by the caller's next call. ASSERT_NE inside the lambda leaves only the lambda.
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
        // Never leave a test hanging in exec().
        if (modal->isVisible()) {
            // A dialog the action left open is rejected, so exec() returns and the test cannot
            // stall.
            qobject_cast<QDialog*>(modal)->done(QDialog::Rejected);
        }
    });
}

// --- what the three dialogs share ---------------------------------------

TEST(TaskDialogs, CaptionFontAndFixedSize)
{
    // The prize list is passed to two of the three dialogs, so it is held in a named local for the
    // whole test.
    const TPrizes prizes = samplePrizes();
    TfrmStartTaskDialog restart(prizes);
    TfrmUndoLotteryDialog undo(sampleBatch());
    TfrmAddedLottery added(prizes);
    const QList<std::pair<QDialog*, QString>> cases = {
        {&restart, QStringLiteral("重新开始抽奖任务")},
        {&undo, QStringLiteral("撤销抽奖结果")},
        {&added, QStringLiteral("补抽中奖名额")},
    };
    for (const auto& [dialog, caption] : cases) {
        SCOPED_TRACE(caption.toStdString());
        dialog->show();
        EXPECT_EQ(dialog->windowTitle(), caption);
        EXPECT_EQ(dialog->font().family(), QStringLiteral("宋体"));
        EXPECT_EQ(dialog->font().pixelSize(), 12);
        // Equal minimum and maximum mean the dialog cannot be resized. The non-empty check rules
        // out both being zero, i.e. no size set at all.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_FALSE(dialog->minimumSize().isEmpty());
        dialog->hide();
    }
}

TEST(TaskDialogs, ButtonsCarryTheirTexts)
{
    const TPrizes prizes = samplePrizes();
    TfrmStartTaskDialog restart(prizes);
    TfrmUndoLotteryDialog undo(sampleBatch());
    TfrmAddedLottery added(prizes);
    const QList<std::tuple<QDialog*, QString, QString>> cases = {
        {&restart, QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2")},
        {&undo, QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2")},
        {&added, QStringLiteral("btOK"), QStringLiteral("btCancel")},
    };
    for (const auto& [dialog, ok, cancel] : cases) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // All three dialogs use the same OK/Cancel captions and accelerators, even though the
        // object names differ between them.
        EXPECT_EQ(child<QPushButton>(dialog, ok)->text(), QStringLiteral("确定(&O)"));
        EXPECT_EQ(child<QPushButton>(dialog, cancel)->text(), QStringLiteral("取消(&C)"));
        EXPECT_TRUE(child<QPushButton>(dialog, ok)->isDefault());
    }
}

// --- restart dialog ----------------------------------------------------

TEST(StartTaskDialog, ListsAllPrizesFirstAndMarksFinishedOnes)
{
    // Expected order: an all-prizes entry first, then every prize. A prize is marked as finished
    // when fully drawn, over-drawn (三等奖 13/10) or without places (纪念奖 0/0).
    TfrmStartTaskDialog dialog(samplePrizes());
    auto* combo = child<QComboBox>(&dialog, u"cbPrize");
    EXPECT_EQ(
        comboItems(combo),
        QStringList({QStringLiteral("[全部奖项]"), QStringLiteral("一等奖 (已完成)"), QStringLiteral("二等奖"),
                     QStringLiteral("三等奖 (已完成)"), QStringLiteral("四等奖"), QStringLiteral("纪念奖 (已完成)")}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(labelTexts(&dialog).contains(QStringLiteral("执行此操作将清除您所选择奖项的中奖数据，不能恢复！")));
    EXPECT_TRUE(labelTexts(&dialog).contains(QStringLiteral("请选择需要重新抽取的奖项：")));
}

TEST(StartTaskDialog, RunReturnsTheChosenEntryOrMinusOne)
{
    struct Case
    {
        int select;
        bool ok;
        int expected;
    };
    // The returned value is the combo index, where 0 is the all-prizes entry and 5 is the last
    // prize. Cancel gives -1 whatever is selected.
    const Case cases[] = {{0, true, 0}, {1, true, 1}, {5, true, 5}, {3, false, -1}};
    const TPrizes prizes = samplePrizes();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.select << (c.ok ? " ok" : " cancel"));
        TfrmStartTaskDialog dialog(prizes);
        // The zero-delay timer runs after run() has entered its modal loop; clicking beforehand
        // would leave run() waiting for a choice.
        QTimer::singleShot(0, &dialog, [&] {
            child<QComboBox>(&dialog, u"cbPrize")->setCurrentIndex(c.select);
            child<QPushButton>(&dialog, c.ok ? u"BitBtn1" : u"BitBtn2")->click();
        });
        // Each case builds a fresh dialog, so no selection carries over from the previous case.
        EXPECT_EQ(dialog.run(), c.expected);
    }
}

TEST(StartTaskDialog, EscapeCancels)
{
    TfrmStartTaskDialog dialog(samplePrizes());
    // The selection is changed first, so a -1 result shows that Escape discards a real choice.
    QTimer::singleShot(0, &dialog, [&] {
        child<QComboBox>(&dialog, u"cbPrize")->setCurrentIndex(2);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.run(), -1);
}

// --- undo dialog -------------------------------------------------------

TEST(UndoLotteryDialog, ShowsTheBatchRowsAndKeepsItsKey)
{
    TfrmUndoLotteryDialog dialog(sampleBatch());
    auto* grid = child<QTableWidget>(&dialog, u"cxGrid1");
    // ASSERT stops here if the column count is wrong, so the per-column lookups below only run
    // with all three columns present.
    ASSERT_EQ(grid->columnCount(), 3);
    const QStringList headers = {QStringLiteral("奖项名称"), QStringLiteral("批次"), QStringLiteral("中奖者")};
    const int widths[] = {150, 30, 200};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), headers.at(column));
        EXPECT_EQ(grid->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(grid->verticalHeader()->width(), 40);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    const QList<TBatchWinner> rows = sampleBatch();
    ASSERT_EQ(grid->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(grid->item(row, 0)->text(), rows.at(row).Prize);
        EXPECT_EQ(grid->item(row, 1)->text(), QString::number(rows.at(row).BatchNo));
        EXPECT_EQ(grid->item(row, 2)->text(), rows.at(row).Number);
        EXPECT_FALSE(grid->item(row, 2)->flags() & Qt::ItemIsEditable);
    }
    EXPECT_EQ(child<QLabel>(&dialog, u"Label2")->text(), QStringLiteral("总行数：3"));
    EXPECT_TRUE(child<QPushButton>(&dialog, u"BitBtn1")->isEnabled());
    // The key comes from the rows themselves: prize index 2 and batch 3, shared by every row in
    // sampleBatch.
    EXPECT_EQ(dialog.prizeIndex(), 2);
    EXPECT_EQ(dialog.batchNo(), 3);
    EXPECT_EQ(dialog.rowCount(), 3);
    EXPECT_TRUE(
        labelTexts(&dialog).contains(QStringLiteral("执行此操作将撤消最后一轮抽奖结果(删除以下中奖记录)，不能恢复！")));
}

TEST(UndoLotteryDialog, WithoutRowsOkIsDisabledAndNothingIsDeleted)
{
    // An empty batch, as when there is nothing to undo.
    TfrmUndoLotteryDialog dialog({});
    EXPECT_EQ(child<QTableWidget>(&dialog, u"cxGrid1")->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(&dialog, u"Label2")->text(), QStringLiteral("总行数：0"));
    EXPECT_FALSE(child<QPushButton>(&dialog, u"BitBtn1")->isEnabled());
    EXPECT_EQ(dialog.rowCount(), 0);
    // Enter reaches the disabled default button and must not report a deletion.
    QTimer::singleShot(0, &dialog, [&] {
        // Return goes to the default button, which is disabled here, so the dialog must stay open.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // Even an explicit accept() must not make run() report a deletion when there are no rows.
        dialog.accept();
    });
    EXPECT_FALSE(dialog.run());
}

TEST(UndoLotteryDialog, OkConfirmsCancelDoesNot)
{
    for (const bool ok : {true, false}) {
        TfrmUndoLotteryDialog dialog(sampleBatch());
        QTimer::singleShot(0, &dialog, [&] {
            // The test expects initial focus on the grid, not on a button.
            EXPECT_EQ(dialog.focusWidget(), child<QTableWidget>(&dialog, u"cxGrid1"));
            child<QPushButton>(&dialog, ok ? u"BitBtn1" : u"BitBtn2")->click();
        });
        // run() reports true only for OK, so it is compared with the case's flag directly.
        EXPECT_EQ(dialog.run(), ok);
    }
}

// --- supplementary dialog ----------------------------------------------

TEST(AddedLottery, StartsWithOneWinnerAndAnEmptyPerRoundCount)
{
    const TPrizes prizes = samplePrizes(); // the dialog reads the live list
    TfrmAddedLottery dialog(prizes);
    auto* combo = child<QComboBox>(&dialog, u"cbPrize");
    EXPECT_EQ(
        comboItems(combo),
        QStringList({QStringLiteral("一等奖 (已完成)"), QStringLiteral("二等奖"), QStringLiteral("三等奖 (已完成)"),
                     QStringLiteral("四等奖"), QStringLiteral("纪念奖 (已完成)")}));
    // Unlike the restart dialog there is no all-prizes entry, so index 0 is the first prize. With
    // no invalid counts no finished prize has open places, so the first entry is chosen.
    EXPECT_EQ(combo->currentIndex(), 0);
    auto* number = child<QSpinBox>(&dialog, u"edAddNumber");
    auto* eachDraw = child<QSpinBox>(&dialog, u"edAddEachDraw");
    EXPECT_EQ(number->value(), 1);
    EXPECT_EQ(number->minimum(), 1);
    EXPECT_EQ(number->maximum(), 100);
    EXPECT_EQ(eachDraw->minimum(), 0);
    EXPECT_EQ(eachDraw->maximum(), 32767);
    // The per-round field starts blank rather than showing 0, even though 0 is within its range;
    // the hint label asks for it instead.
    EXPECT_TRUE(eachDraw->cleanText().isEmpty());
    EXPECT_EQ(child<QLabel>(&dialog, u"Label3")->text(), QStringLiteral("(请填写每次抽取个数)"));
    const QStringList labels = labelTexts(&dialog);
    for (const QString& text :
         {QStringLiteral("补抽奖项："), QStringLiteral("补抽名额："), QStringLiteral("每次抽取："),
          QStringLiteral("提示：在“中奖名单管理”可以作废已中奖人员")}) {
        EXPECT_TRUE(labels.contains(text)) << text.toStdString();
    }
}

TEST(AddedLottery, CountsValidWinnersAndOffersTheOpenPlaces)
{
    // 一等奖 drew its 3 places and one winner was invalidated; 特等奖 is done.
    TPrizes prizes = {makePrize(QStringLiteral("特等奖"), 1, 1), makePrize(QStringLiteral("一等奖"), 3, 3),
                      makePrize(QStringLiteral("二等奖"), 5, 2), makePrize(QStringLiteral("三等奖"), 4, 4)};
    // Keys are positions in the prize list and values are invalidated winners: one each for 一等奖
    // and 二等奖.
    const QHash<int, int> invalid{{1, 1}, {2, 1}};
    TfrmAddedLottery dialog(prizes);
    dialog.setInvalidCounts(invalid);
    auto* combo = child<QComboBox>(&dialog, u"cbPrize");
    EXPECT_EQ(comboItems(combo),
              QStringList({QStringLiteral("特等奖 (已完成)"), QStringLiteral("一等奖 (缺1名，2/3，作废1)"),
                           QStringLiteral("二等奖"), QStringLiteral("三等奖 (已完成)")}));
    // 一等奖 has 3 drawn and 1 invalid, so 2 are valid and 1 place is open. Both the place count and
    // the per-round count start at that 1, which splits into 1 round.
    EXPECT_EQ(combo->currentIndex(), 1) << "the first finished prize with an open place";
    EXPECT_EQ(child<QSpinBox>(&dialog, u"edAddNumber")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(&dialog, u"edAddEachDraw")->cleanText(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(&dialog, u"Label3")->text(), QStringLiteral("(分成1次抽取)"));

    // After the supplementary round the prize has 4 drawn, 3 of them valid.
    prizes[1].Accumul = 4;
    // With only 1 of 4 drawn, 三等奖 is no longer finished, so it cannot be the prize chosen at
    // start.
    prizes[3].Accumul = 1; // restarted meanwhile
    TfrmAddedLottery after(prizes);
    after.setInvalidCounts(invalid);
    // 4 drawn less 1 invalid gives 3 valid of 3 places, so nothing is open.
    EXPECT_EQ(comboItems(child<QComboBox>(&after, u"cbPrize")).at(1), QStringLiteral("一等奖 (已完成，3/3，作废1)"));
    EXPECT_EQ(child<QComboBox>(&after, u"cbPrize")->currentIndex(), 0) << "nothing open: the first prize";
    EXPECT_EQ(child<QSpinBox>(&after, u"edAddNumber")->value(), 1);
}

TEST(AddedLottery, ChoosingAPrizeWithOpenPlacesAsksForAllOfThem)
{
    TPrizes prizes = {makePrize(QStringLiteral("一等奖"), 3, 3), makePrize(QStringLiteral("二等奖"), 10, 10),
                      makePrize(QStringLiteral("三等奖"), 200, 200)};
    TfrmAddedLottery dialog(prizes);
    // 二等奖 has 10 drawn and 4 invalid, so 4 places are open. 三等奖 has 200 drawn and 150 invalid, so
    // 150 are open, more than the spin box allows.
    dialog.setInvalidCounts({{1, 4}, {2, 150}});
    dialog.show();
    auto* combo = child<QComboBox>(&dialog, u"cbPrize");
    // 一等奖 is finished with 0 invalid, so 二等奖, the first finished prize with open places, is chosen
    // at start.
    ASSERT_EQ(combo->currentIndex(), 1);
    struct TCase
    {
        int index;
        int number; // the count the dialog starts with for that prize
    };
    // Going up from 三等奖 to 一等奖 passes 二等奖 (4 open) on the way.
    const TCase cases[] = {{1, 4}, {2, TfrmAddedLottery::kMaxAddNumber}, {0, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.index);
        combo->setFocus();
        // Keys step through every index on the way, so the dialog sees each prize passed. The last
        // case depends on this: moving to 一等奖 passes 二等奖, which sets 4.
        QTest::keyClick(combo, c.index > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        while (combo->currentIndex() != c.index) {
            QTest::keyClick(combo, c.index > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        }
        EXPECT_EQ(child<QSpinBox>(&dialog, u"edAddNumber")->value(), c.number)
            << "a prize without open places keeps what was typed";
        // The per-round count follows the place count, so the choice asks for all places in one
        // round.
        EXPECT_EQ(dialog.choice().AddedEachDraw, c.number);
    }
}

TEST(AddedLottery, DrawnCountTextShowsValidWinners)
{
    struct TCase
    {
        int total, accumul, invalid;
        QString text;
        int open;
    };
    // The expected values follow valid = max(drawn − invalid, 0) and open = max(places − valid,
    // 0). For example 3 places, 1 drawn, 2 invalid gives 0/3 and 3 open. The invalid part is shown
    // only when it is above zero.
    const TCase cases[] = {
        {3, 3, 1, QStringLiteral("2/3，作废1"), 1}, {3, 4, 1, QStringLiteral("3/3，作废1"), 0},
        {3, 2, 0, QStringLiteral("2/3"), 1},        {3, 1, 2, QStringLiteral("0/3，作废2"), 3},
        {2, 5, 0, QStringLiteral("5/2"), 0},        {2, 1, 4, QStringLiteral("0/2，作废4"), 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TPrize prize = makePrize(QStringLiteral("奖"), c.total, c.accumul);
        EXPECT_EQ(prize.DrawnCountText(c.invalid), c.text);
        EXPECT_EQ(prize.OpenPlaces(c.invalid), c.open);
    }
}

TEST(AddedLottery, SplitTextFollowsBothFields)
{
    struct Case
    {
        int number;
        QString eachDraw; // typed into the emptied field
        QString expected;
    };
    // Rounds are the place count divided by the per-round count, rounded up: 10 by 3 gives 4, 9 by
    // 3 gives 3, and 5 by 8 gives 1. A per-round count of 0 or blank shows the prompt instead.
    const Case cases[] = {
        {10, QStringLiteral("3"), QStringLiteral("(分成4次抽取)")},
        {9, QStringLiteral("3"), QStringLiteral("(分成3次抽取)")},
        {1, QStringLiteral("1"), QStringLiteral("(分成1次抽取)")},
        {100, QStringLiteral("1"), QStringLiteral("(分成100次抽取)")},
        {5, QStringLiteral("8"), QStringLiteral("(分成1次抽取)")},
        {10, QStringLiteral("0"), QStringLiteral("(请填写每次抽取个数)")},
        {10, QString(), QStringLiteral("(请填写每次抽取个数)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " / '" << c.eachDraw.toStdString() << "'");
        const TPrizes prizes = samplePrizes(); // the dialog reads the live list
        TfrmAddedLottery dialog(prizes);
        auto* eachDraw = child<QSpinBox>(&dialog, u"edAddEachDraw");
        // Type the per-round count first so that the count's change must
        // update the text too.
        QTest::keyClicks(eachDraw, c.eachDraw);
        child<QSpinBox>(&dialog, u"edAddNumber")->setValue(c.number);
        EXPECT_EQ(child<QLabel>(&dialog, u"Label3")->text(), c.expected);
        // The static helper must agree with the label; a blank field and "0" both convert to 0
        // here.
        EXPECT_EQ(TfrmAddedLottery::SplitText(c.number, c.eachDraw.toInt()), c.expected);
    }
}

TEST(AddedLottery, SplitTextEmptiedAfterTyping)
{
    const TPrizes prizes = samplePrizes(); // the dialog reads the live list
    TfrmAddedLottery dialog(prizes);
    auto* eachDraw = child<QSpinBox>(&dialog, u"edAddEachDraw");
    child<QSpinBox>(&dialog, u"edAddNumber")->setValue(10);
    QTest::keyClicks(eachDraw, QStringLiteral("3"));
    ASSERT_EQ(child<QLabel>(&dialog, u"Label3")->text(), QStringLiteral("(分成4次抽取)"));
    // Deleting the only digit leaves the field blank. The label falls back to the prompt and the
    // choice treats blank as 0.
    QTest::keyClick(eachDraw, Qt::Key_Backspace);
    EXPECT_EQ(child<QLabel>(&dialog, u"Label3")->text(), QStringLiteral("(请填写每次抽取个数)"));
    EXPECT_EQ(dialog.choice().AddedEachDraw, 0);
}

TEST(AddedLottery, OkValidatesTheCounts)
{
    const QString fillIn = QStringLiteral("请填写每次抽取个数！");
    const QString tooMany = QStringLiteral("\"每次抽取个数\" 不能大于 \"补抽名额\"！");
    struct Case
    {
        int number;
        QString eachDraw; // typed into the emptied field
        QString message; // empty: the dialog closes with OK
        int acceptedEachDraw;
    };
    // One winner may leave the field blank and is accepted as 1 per round. A per-round count of 0,
    // or a blank one with more winners, asks to fill it in. A count above the place count is
    // refused, and an equal count is accepted.
    const Case cases[] = {
        {1, QString(), QString(), 1}, // a single winner needs no per-round count
        {2, QString(), fillIn, 0},
        {1, QStringLiteral("0"), fillIn, 0},
        {5, QStringLiteral("0"), fillIn, 0},
        {3, QStringLiteral("4"), tooMany, 0},
        {10, QStringLiteral("3"), QString(), 3},
        {10, QStringLiteral("10"), QString(), 10},
        {100, QStringLiteral("1"), QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " / '" << c.eachDraw.toStdString() << "'");
        const TPrizes prizes = samplePrizes(); // the dialog reads the live list
        TfrmAddedLottery dialog(prizes);
        QStringList messages;
        // Each validation message is collected here, so a case can check its exact text and that
        // only one was raised.
        dialog.setMessageFunc([&messages](const QString& text) { messages << text; });
        // The dialog is shown so that isVisible() can tell whether OK closed it or left it open.
        dialog.show();
        child<QSpinBox>(&dialog, u"edAddNumber")->setValue(c.number);
        QTest::keyClicks(child<QSpinBox>(&dialog, u"edAddEachDraw"), c.eachDraw);
        child<QPushButton>(&dialog, u"btOK")->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.choice().AddedTotal, c.number);
            EXPECT_EQ(dialog.choice().AddedEachDraw, c.acceptedEachDraw);
        } else {
            EXPECT_EQ(messages, QStringList{c.message});
            EXPECT_TRUE(dialog.isVisible());
            // Only the missing-count message is expected to move focus to the per-round field.
            if (c.message == fillIn) {
                EXPECT_EQ(dialog.focusWidget(), child<QSpinBox>(&dialog, u"edAddEachDraw"));
            }
        }
    }
}

TEST(AddedLottery, RunHandsBackTheChoice)
{
    const TPrizes prizes = samplePrizes(); // the dialog reads the live list
    TfrmAddedLottery dialog(prizes);
    QTimer::singleShot(0, &dialog, [&] {
        child<QComboBox>(&dialog, u"cbPrize")->setCurrentIndex(2);
        child<QSpinBox>(&dialog, u"edAddNumber")->setValue(3);
        QTest::keyClicks(child<QSpinBox>(&dialog, u"edAddEachDraw"), QStringLiteral("2"));
        QTest::keyClick(child<QSpinBox>(&dialog, u"edAddEachDraw"), Qt::Key_Return);
    });
    TAddedLotteryChoice choice;
    // Return in the per-round field triggers the default OK button, and run() copies the choice
    // out.
    ASSERT_TRUE(dialog.run(&choice));
    EXPECT_EQ(choice.PrizeIndex, 2);
    EXPECT_EQ(choice.AddedTotal, 3);
    EXPECT_EQ(choice.AddedEachDraw, 2);

    const TPrizes cancelledPrizes = samplePrizes(); // the dialog reads the live list
    TfrmAddedLottery cancelled(cancelledPrizes);
    QTimer::singleShot(0, &cancelled, [&] { child<QPushButton>(&cancelled, u"btCancel")->click(); });
    // Non-default values show that a cancelled run leaves the caller's struct as it was.
    TAddedLotteryChoice untouched{7, 7, 7};
    EXPECT_FALSE(cancelled.run(&untouched));
    EXPECT_EQ(untouched.PrizeIndex, 7);
}

// --- the task's entry points -------------------------------------------

TEST(TaskDialogsEntry, DialogsReadTheLivePrizeListAndCentreOnTheOwner)
{
    // Not const: the test appends to this list after the dialogs are set up and expects the
    // dialogs to read it when they open.
    TPrizes prizes = samplePrizes();
    QWidget owner;
    owner.setGeometry(60, 40, 700, 500);
    owner.show();
    const TTaskDialogs dialogs(prizes, &owner);
    // A prize added after the dialogs were set up (a temporary prize) is offered.
    prizes.append(makePrize(QStringLiteral("临时奖"), 2, 0));

    whenModal([&](QWidget* modal) {
        EXPECT_EQ(modal->parentWidget(), &owner);
        // Centres may differ by up to 2 pixels in total, to allow for rounding when centring.
        EXPECT_LE((modal->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
        auto* combo = child<QComboBox>(modal, u"cbPrize");
        EXPECT_EQ(combo->itemText(combo->count() - 1), QStringLiteral("临时奖"));
        combo->setCurrentIndex(combo->count() - 1);
        child<QPushButton>(modal, u"BitBtn1")->click();
    });
    // Entry 0 is the all-prizes entry and entries 1–5 are the sample prizes, so the appended prize
    // is entry 6.
    EXPECT_EQ(dialogs.runRestartDialog(), 6);

    whenModal([&](QWidget* modal) {
        EXPECT_LE((modal->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
        // The supplementary list has no all-prizes entry, so index 5 is directly the appended
        // prize.
        child<QComboBox>(modal, u"cbPrize")->setCurrentIndex(5);
        child<QSpinBox>(modal, u"edAddNumber")->setValue(4);
        QTest::keyClicks(child<QSpinBox>(modal, u"edAddEachDraw"), QStringLiteral("2"));
        child<QPushButton>(modal, u"btOK")->click();
    });
    TAddedLotteryChoice choice;
    ASSERT_TRUE(dialogs.runAddedLotteryDialog(&choice));
    EXPECT_EQ(choice.PrizeIndex, 5);
    EXPECT_EQ(choice.AddedTotal, 4);
    EXPECT_EQ(choice.AddedEachDraw, 2);

    whenModal([&](QWidget* modal) {
        EXPECT_LE((modal->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_EQ(child<QLabel>(modal, u"Label2")->text(), QStringLiteral("总行数：3"));
        child<QPushButton>(modal, u"BitBtn1")->click();
    });
    EXPECT_TRUE(dialogs.runUndoDialog(sampleBatch()));

    // Cancel means nothing is undone, so run reports false.
    whenModal([&](QWidget* modal) { child<QPushButton>(modal, u"BitBtn2")->click(); });
    EXPECT_FALSE(dialogs.runUndoDialog(sampleBatch()));
}

} // namespace
