// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestConfig.h"
#include "draw/task/TDrawStartup.h"

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/export/TExportTable.h"
#include "core/export/XlsxExport.h"
#include "core/prizes/PrizeFile.h"
#include "draw/task/IDrawCommands.h"
#include "lists/ui/TfrmXLSImportSetup.h"
#include "prizes/ui/TTemporaryPrize.h"
#include "prizes/ui/TfrmPrizeAdvancedEdit.h"
#include "prizes/ui/TfrmPrizeEdit.h"
#include "prizes/ui/TfrmPrizeFilterListEdit.h"
#include "prizes/ui/TfrmShowZoneNoExplain.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Converting to std::string makes failure output print the dialog texts readably.
std::string s(const QString& t)
{
    return t.toStdString();
}

// Each test gets a fresh data module in its own temporary folder. The default list holds six
// numbered candidates, and a second list, 嘉宾名单, holds the one guest A001. The editor's notice and
// question hooks record their texts instead of showing message boxes.
class PrizeDialogs : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The test stops here if no temporary folder could be made, since everything below writes
        // into it.
        ASSERT_TRUE(m_dir.isValid());
        data = std::make_unique<TfrmPublic>(m_dir.path());
        TDrawStartup::Start(*data);
        ASSERT_TRUE(data->databaseOpen());
        TCandidateStore store(*data->database());
        // The default list: 000001..000006 with zones 1, 1, 2, 2, 3 and none.
        const std::optional<int> zones[] = {1, 1, 2, 2, 3, std::nullopt};
        for (int i = 0; i < 6; ++i) {
            TCandidate c;
            // Pads to six digits in base 10, so i = 0 gives 000001 and i = 5 gives 000006.
            c.Number = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            c.Group_ID = TLotteryDatabase::kDefaultGroupId;
            c.ZoneNo = zones[i];
            ASSERT_TRUE(store.addCandidate(&c));
        }
        // addGroup writes the new list's id into guestGroup. Later tests select that list by this
        // id and delete it.
        ASSERT_TRUE(store.addGroup(QStringLiteral("嘉宾名单"), &guestGroup));
        TCandidate guest;
        guest.Number = QStringLiteral("A001");
        guest.Group_ID = guestGroup;
        ASSERT_TRUE(store.addCandidate(&guest));

        editor = std::make_unique<TfrmPrizeEdit>(*data);
        // Notices are appended to messages in the order they appear. Questions are appended to
        // questions and answered with the fixture's answer field, so a test sets answer to choose
        // yes or no before a confirmation.
        editor->setMessageHooks([this](const QString& text) { messages << text; },
                                [this](const QString& text) {
                                    questions << text;
                                    return answer;
                                });
        // Both pointers come from the editor and are not deleted by the fixture.
        filter = editor->filterDialog();
        advanced = editor->advancedDialog();
    }

    void TearDown() override
    {
        // The editor was built from *data, so it is released before the data module.
        editor.reset();
        data.reset();
    }

    // The fields of a valid new prize.
    void fillValid(const QString& name = QStringLiteral("特等奖"), const QString& total = QStringLiteral("10"),
                   const QString& each = QStringLiteral("3"))
    {
        // The lists are loaded before an item is chosen; index 0 is the [全部抽奖名单] entry.
        editor->RefreshGroups();
        editor->SetMode(TfrmPrizeEdit::TMode::NewPrize);
        editor->nameEdit()->setText(name);
        editor->prizeNameEdit()->setText(QStringLiteral("笔记本电脑"));
        // An empty picture name needs no file, so the filled form passes validation as it stands.
        editor->pictureBox()->setEditText(QString());
        editor->totalEdit()->setText(total);
        editor->accumulEdit()->setText(QStringLiteral("0"));
        editor->eachDrawEdit()->setText(each);
        editor->groupBox()->setCurrentIndex(0);
    }

    // Opens the advanced dialog as the editor's "高级设置" does, without
    // running it modally.
    void openAdvanced()
    {
        // The zero-delay timer fires inside the event loop that ShowAdvanced runs and accepts at
        // once. Without it the call would block until someone closed the dialog.
        QTimer::singleShot(0, advanced, [this]() { advanced->done(QDialog::Accepted); });
        editor->ShowAdvanced();
        // Shown again, modeless, so its commands run as on screen.
        advanced->show();
        // Processing events lets the modeless show take effect before the test drives the widgets.
        QApplication::processEvents();
    }

    // Gives an empty string when there is no notice, so expecting "" means nothing was reported.
    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmPublic> data;
    std::unique_ptr<TfrmPrizeEdit> editor;
    TfrmPrizeFilterListEdit* filter = nullptr;
    TfrmPrizeAdvancedEdit* advanced = nullptr;
    int guestGroup = 0;
    QStringList messages;
    QStringList questions;
    // The reply every question hook call returns.
    bool answer = true;
};

} // namespace

TEST_F(PrizeDialogs, ExplanationFollowsTheBoxesAndALowerTotalEmptiesPerRound)
{
    // Total 10 with 3 per round gives 4 rounds; changing per round to 6 gives 2 rounds of 6 and 4.
    fillValid(QStringLiteral("一等奖"), QStringLiteral("10"), QStringLiteral("3"));
    EXPECT_EQ(s(editor->explainLabel()->text()), "该奖项分成 4 次抽取，前 3 次每次抽取3个名额 ，最后一次抽取1个名额");
    editor->eachDrawEdit()->setText(QStringLiteral("6"));
    EXPECT_EQ(s(editor->explainLabel()->text()), "该奖项分成 2 次抽取，第一次抽取6个名额 ，第二次抽取4个名额");
    editor->eachDrawEdit()->clear();
    EXPECT_EQ(s(editor->explainLabel()->text()), "请填写每次抽取名额(1-10)");
    editor->totalEdit()->setText(QStringLiteral("0"));
    EXPECT_EQ(s(editor->explainLabel()->text()), "");

    // Total 10 per round 6, then total lowered to 4: leaving the total box
    // empties the per-round box.
    editor->totalEdit()->setText(QStringLiteral("10"));
    editor->eachDrawEdit()->setText(QStringLiteral("6"));
    editor->totalEdit()->setText(QStringLiteral("4"));
    // The focus-out event is sent straight to the total box. A per-round value of 6 above the new
    // total of 4 is cleared; 4, equal to the total, is kept.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(editor->totalEdit(), &out);
    EXPECT_EQ(s(editor->eachDrawEdit()->text()), "");
    editor->eachDrawEdit()->setText(QStringLiteral("4"));
    QApplication::sendEvent(editor->totalEdit(), &out);
    EXPECT_EQ(s(editor->eachDrawEdit()->text()), "4");

    // The per-round box takes at most the total once it has the focus.
    QFocusEvent in(QEvent::FocusIn);
    // After focus-in the box limits what is typed: with the box cleared and 9 typed against a
    // total of 4, the text ends as "4".
    QApplication::sendEvent(editor->eachDrawEdit(), &in);
    editor->eachDrawEdit()->clear();
    QTest::keyClicks(editor->eachDrawEdit(), QStringLiteral("9"));
    EXPECT_EQ(s(editor->eachDrawEdit()->text()), "4");
}

TEST_F(PrizeDialogs, ValidationRefusesInOrderWithItsNotices)
{
    // An empty file is enough for "奖品.png" to pass the picture existence check in the last case.
    ASSERT_TRUE(QFile(data->paths().PrizePath + QStringLiteral("奖品.png")).open(QIODevice::WriteOnly));
    struct TCase
    {
        std::function<void(PrizeDialogs&)> spoil;
        const char16_t* notice;
    };
    // The cases follow the order of the checks: name, list, total, per round, then picture. The
    // two cases without a notice must validate.
    const TCase cases[] = {
        {[](PrizeDialogs& t) { t.editor->nameEdit()->setText(QStringLiteral("  ")); }, u"请填写奖项名称！"},
        {[](PrizeDialogs& t) { t.editor->groupBox()->setCurrentIndex(-1); }, u"请选择抽奖名单！"},
        {[](PrizeDialogs& t) { t.editor->totalEdit()->clear(); }, u"请填写中奖名额！"},
        {[](PrizeDialogs& t) { t.editor->totalEdit()->setText(QStringLiteral("0")); }, u"请填写中奖名额！"},
        {[](PrizeDialogs& t) { t.editor->eachDrawEdit()->clear(); }, u"请填写每次抽取名额！"},
        {[](PrizeDialogs& t) { t.editor->eachDrawEdit()->setText(QStringLiteral("0")); }, u"请填写每次抽取名额！"},
        // Per round above the total (OK pressed without leaving the total box).
        {[](PrizeDialogs& t) { t.editor->eachDrawEdit()->setText(QStringLiteral("11")); }, u"请填写每次抽取名额！"},
        {[](PrizeDialogs& t) { t.editor->pictureBox()->setEditText(QStringLiteral("没有.png")); },
         u"图片文件\"没有.png\"不存在！"},
        {[](PrizeDialogs&) {}, u""},
        {[](PrizeDialogs& t) { t.editor->pictureBox()->setEditText(QStringLiteral("奖品.png")); }, u""},
    };
    // Each case starts from a valid form and spoils one field, so its notice is the only one
    // possible. A pass is expected exactly when no notice is listed.
    for (const TCase& c : cases) {
        fillValid();
        c.spoil(*this);
        messages.clear();
        const bool ok = editor->Validate();
        const QString expected = QString::fromUtf16(c.notice);
        EXPECT_EQ(ok, expected.isEmpty()) << s(expected);
        EXPECT_EQ(s(last()), s(expected));
    }
    // Several faults: the first of the table is reported.
    fillValid(QString(), QString(), QString());
    editor->groupBox()->setCurrentIndex(-1);
    messages.clear();
    EXPECT_FALSE(editor->Validate());
    EXPECT_EQ(messages, QStringList{QStringLiteral("请填写奖项名称！")});
}

TEST_F(PrizeDialogs, DuplicateTitlesAreRefusedExceptThePrizeBeingChanged)
{
    const QStringList names = {QStringLiteral("一等奖"), QStringLiteral("二等奖"), QStringLiteral("Lucky")};
    // editedRow is the edited prize's row in names. Its own title is skipped in ChangePrize mode;
    // NewPrize checks every entry.
    struct TCase
    {
        TfrmPrizeEdit::TMode mode;
        int editedRow;
        const char16_t* title;
        bool accepted;
    };
    const TCase cases[] = {
        {TfrmPrizeEdit::TMode::ChangePrize, 1, u"二等奖", true}, // unchanged title
        {TfrmPrizeEdit::TMode::ChangePrize, 1, u"一等奖", false}, // renamed onto another prize
        {TfrmPrizeEdit::TMode::ChangePrize, 1, u"三等奖", true},
        {TfrmPrizeEdit::TMode::NewPrize, 1, u"二等奖", false},
        // Titles name file sections, which ignore case.
        {TfrmPrizeEdit::TMode::NewPrize, -1, u"LUCKY", false},
    };
    for (const TCase& c : cases) {
        fillValid(QString::fromUtf16(c.title));
        // This call replaces the mode fillValid set and supplies the existing titles.
        editor->SetMode(c.mode, names, c.editedRow);
        messages.clear();
        EXPECT_EQ(editor->Validate(), c.accepted) << s(QString::fromUtf16(c.title));
        EXPECT_EQ(messages.isEmpty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(s(last()), "奖项名称已存在，请改用其它名称！");
        }
    }
    // Without a list of names the data module's prizes count (temporary prize).
    TPrize existing;
    existing.Prize = QStringLiteral("幸运奖");
    data->prizes() = {existing};
    fillValid(QStringLiteral("幸运奖"));
    EXPECT_FALSE(editor->Validate());
}

TEST_F(PrizeDialogs, ListAndFontSizeChoicesReadBackAsIds)
{
    editor->RefreshGroups();
    // The list box and PrizeGroupIds run in parallel. Index 0 is the all-lists entry with id "0".
    ASSERT_EQ(editor->groupBox()->itemText(0), QStringLiteral("[全部抽奖名单]"));
    EXPECT_EQ(data->PrizeGroupIds.first(), QStringLiteral("0"));
    EXPECT_EQ(editor->groupBox()->count(), data->PrizeGroupIds.size());
    editor->groupBox()->setCurrentIndex(0);
    EXPECT_EQ(s(editor->GetGroupValue()), "0");
    // SetGroupIndex takes a list id as text and selects the matching entry.
    editor->SetGroupIndex(QString::number(guestGroup));
    EXPECT_EQ(s(editor->groupBox()->currentText()), "嘉宾名单");
    EXPECT_EQ(editor->GetGroupValue(), QString::number(guestGroup));

    editor->fontSizeBox()->setCurrentIndex(0);
    EXPECT_EQ(s(editor->fontSizeBox()->currentText()), "[默认]");
    EXPECT_EQ(s(editor->GetFontSizeValue()), "0");
    editor->SetFontSizeIndex(QStringLiteral("48"));
    EXPECT_EQ(s(editor->GetFontSizeValue()), "48");
    // 300 matches no entry, so the box falls back to [默认], which reads back as "0".
    editor->SetFontSizeIndex(QStringLiteral("300"));
    EXPECT_EQ(s(editor->GetFontSizeValue()), "0");

    // A prize whose list was deleted opens with no list and cannot be saved
    // until one is chosen.
    TPrize prize;
    prize.Prize = QStringLiteral("嘉宾奖");
    prize.Total = 2;
    prize.EachDraw = 1;
    prize.Group_ID = guestGroup;
    ASSERT_TRUE(TCandidateStore(*data->database()).deleteGroup(guestGroup));
    // After the delete and refresh the guest id matches no entry, so LoadPrize leaves no list
    // selected.
    editor->RefreshGroups();
    editor->SetMode(TfrmPrizeEdit::TMode::ChangePrize, QStringList{prize.Prize}, 0);
    editor->LoadPrize(prize);
    EXPECT_EQ(editor->groupBox()->currentIndex(), -1);
    EXPECT_FALSE(editor->Validate());
    EXPECT_EQ(s(last()), "请选择抽奖名单！");
    // Index 1 is a remaining list, and the same prize now validates.
    editor->groupBox()->setCurrentIndex(1);
    EXPECT_TRUE(editor->Validate());
}

TEST_F(PrizeDialogs, FilterDialogKeepsOnlyWhatTheDrawCanUse)
{
    filter->SetFilter(1, QStringLiteral("1,2"));
    filter->show();
    EXPECT_EQ(s(filter->filterLabel()->text()), "区号＝1,2");
    // The note is enabled for the list comparison ＝ and disabled once a single-number comparison
    // is chosen.
    EXPECT_TRUE(filter->noteLabel()->isEnabled());
    // Switching to "＞" empties a list value.
    filter->comparisonBox()->setCurrentIndex(3);
    EXPECT_EQ(s(filter->valueEdit()->text()), "");
    EXPECT_FALSE(filter->noteLabel()->isEnabled());
    // Only digits and blanks reach a single-number value; a comma too for lists.
    QTest::keyClicks(filter->valueEdit(), QStringLiteral("1,a-5"));
    EXPECT_EQ(s(filter->valueEdit()->text()), "15");
    filter->comparisonBox()->setCurrentIndex(2);
    filter->valueEdit()->clear();
    QTest::keyClicks(filter->valueEdit(), QStringLiteral("1,3"));
    EXPECT_EQ(s(filter->valueEdit()->text()), "1,3");
    EXPECT_EQ(s(filter->filterLabel()->text()), "区号≠1,3");

    // "＞" without a value cannot close and falls back to no filter.
    filter->comparisonBox()->setCurrentIndex(3);
    // The incomplete ＞ is refused with a notice and then reset to no filter with the value box
    // disabled. The second CanClose accepts that state.
    EXPECT_FALSE(filter->CanClose());
    EXPECT_EQ(s(last()), "当前定义的筛选条件不完整！");
    EXPECT_EQ(filter->FilterComp(), 0);
    EXPECT_FALSE(filter->valueEdit()->isEnabled());
    EXPECT_EQ(s(filter->filterLabel()->text()), "(无筛选条件)");
    EXPECT_TRUE(filter->CanClose());

    // Each value is invalid for ＝. Unlike an incomplete filter, the comparison stays at 1 instead
    // of falling back to 0.
    for (const char16_t* bad : {u"1,", u",1", u"1,,2"}) {
        filter->SetFilter(1, QString::fromUtf16(bad));
        messages.clear();
        EXPECT_FALSE(filter->CanClose()) << s(QString::fromUtf16(bad));
        EXPECT_EQ(s(last()), "当前定义的筛选数值无效！");
        EXPECT_EQ(filter->FilterComp(), 1);
    }
    // The close box runs the same checks.
    filter->SetFilter(5, QString());
    messages.clear();
    filter->close();
    EXPECT_TRUE(filter->isVisible());
    EXPECT_EQ(s(last()), "当前定义的筛选条件不完整！");
    filter->close();
    EXPECT_FALSE(filter->isVisible());
}

TEST_F(PrizeDialogs, FilterComparisonsAdmitTheRightCandidates)
{
    struct TCase
    {
        int comp;
        const char16_t* value;
        QStringList numbers;
    };
    // The candidates' zones are 1, 1, 2, 2, 3 and none. ＝1,3 admits 000001, 000002 and 000005.
    // ≠1,3 admits the zone-2 pair and 000006. ＞2 admits only zone 3. ≥2 adds zone 2. ＜2 admits
    // zone 1. ≤2 admits zones 1 and 2. The zoneless 000006 passes only ≠ and no filter.
    const TCase cases[] = {
        {1, u"1,3", {u"000001"_qs, u"000002"_qs, u"000005"_qs}},
        // "≠" lets the candidate without a zone through.
        {2, u"1,3", {u"000003"_qs, u"000004"_qs, u"000006"_qs}},
        {3, u"2", {u"000005"_qs}},
        {4, u"2", {u"000003"_qs, u"000004"_qs, u"000005"_qs}},
        {5, u"2", {u"000001"_qs, u"000002"_qs}},
        {6, u"2", {u"000001"_qs, u"000002"_qs, u"000003"_qs, u"000004"_qs}},
        {0, u"", {u"000001"_qs, u"000002"_qs, u"000003"_qs, u"000004"_qs, u"000005"_qs, u"000006"_qs}},
    };
    for (const TCase& c : cases) {
        // Six per round of six makes a one-round prize, so every admitted candidate can be
        // offered.
        fillValid(QStringLiteral("特等奖"), QStringLiteral("6"), QStringLiteral("6"));
        // List id 1 is chosen, and the expected choices leave out the guest A001.
        editor->SetGroupIndex(QStringLiteral("1"));
        filter->SetFilter(c.comp, QString::fromUtf16(c.value));
        ASSERT_TRUE(filter->CanClose());
        openAdvanced();
        EXPECT_EQ(advanced->candidateChoices(), c.numbers) << c.comp;
        EXPECT_EQ(advanced->presetNumber()->count(), c.numbers.size());
        advanced->hide();
    }
    // "[全部抽奖名单]" offers every list's candidates.
    fillValid();
    filter->SetFilter(0, QString());
    openAdvanced();
    EXPECT_TRUE(advanced->candidateChoices().contains(u"A001"_qs));
    EXPECT_EQ(advanced->candidateChoices().size(), 7);
}

TEST_F(PrizeDialogs, AdvancedNeedsAPerRoundCountAndSetsTheBatchHints)
{
    // An empty per-round count makes ShowAdvanced stop with a notice before the dialog opens.
    fillValid(QStringLiteral("一等奖"), QStringLiteral("10"), QString());
    editor->ShowAdvanced();
    EXPECT_EQ(s(last()), "请填写每次抽取名额！");
    EXPECT_FALSE(advanced->isVisible());

    fillValid(QStringLiteral("一等奖"), QStringLiteral("10"), QStringLiteral("3"));
    openAdvanced();
    // 10 by 3 gives 4 rounds, so both batch boxes and their hints allow 1 to 4.
    EXPECT_EQ(advanced->presetBatch()->maximum(), 4);
    EXPECT_EQ(advanced->quotaBatch()->maximum(), 4);
    EXPECT_EQ(s(advanced->presetHint()->text()), "指定在当前奖项第几轮抽奖时中奖，可填写(1-4)");
    EXPECT_EQ(s(advanced->quotaHint()->text()), "指定“区号”在第几轮抽奖时中奖，可填写(1-4)");
    advanced->hide();
    // 5 by 5 is a single round, so batch 1 is the only choice.
    fillValid(QStringLiteral("一等奖"), QStringLiteral("5"), QStringLiteral("5"));
    openAdvanced();
    EXPECT_EQ(advanced->presetBatch()->maximum(), 1);
    EXPECT_EQ(s(advanced->presetHint()->text()), "当前奖项只进行一轮抽奖，批次只能填写“1”");
    EXPECT_EQ(s(advanced->quotaHint()->text()), "当前奖项只进行一轮抽奖，批次只能填写“1”");
    EXPECT_FALSE(advanced->verifiableNote()->isVisible());
    advanced->hide();

    // In a verifiable draw the dialog says its rules take no part.
    data->settings().VerifiableDraw = true;
    openAdvanced();
    EXPECT_TRUE(advanced->verifiableNote()->isVisible());
    EXPECT_TRUE(advanced->verifiableNote()->text().contains(u"不参与抽奖"_qs));
}

TEST_F(PrizeDialogs, PresetBatchesFillUpAndNumbersStayInOneList)
{
    // E = 3, R = 4.
    fillValid(QStringLiteral("一等奖"), QStringLiteral("10"), QStringLiteral("3"));
    openAdvanced();
    // Batch 2 can take at most E = 3 presets, the per-round count.
    advanced->presetBatch()->setValue(2);
    for (const char16_t* n : {u"000001", u"000002", u"000003"}) {
        advanced->presetNumber()->setEditText(QString::fromUtf16(n));
        advanced->AddPreset();
    }
    EXPECT_TRUE(messages.isEmpty()) << s(messages.join(u'|'));
    // An accepted number is cleared from the box; a refused one (000004 below) stays for another
    // try.
    EXPECT_EQ(s(advanced->presetNumber()->currentText()), "");
    EXPECT_EQ(s(advanced->presetList()->headerItem()->text(0)), "内定中奖者 （共3条记录）");
    advanced->presetNumber()->setEditText(QStringLiteral("000004"));
    advanced->AddPreset();
    EXPECT_EQ(s(last()), "当前奖项第 2 批次内定名额已满！请选用其它批次或奖项。");
    EXPECT_EQ(s(advanced->presetNumber()->currentText()), "000004");
    advanced->presetBatch()->setValue(3);
    advanced->AddPreset();
    // Each preset is stored as number=batch in the order added.
    EXPECT_EQ(advanced->DefaultList(), (QStringList{u"000001=2"_qs, u"000002=2"_qs, u"000003=2"_qs, u"000004=3"_qs}));

    struct TCase
    {
        bool preset;
        const char16_t* number;
        const char16_t* notice;
    };
    advanced->excludeNumber()->setEditText(QStringLiteral("000005"));
    advanced->AddExclude();
    // Excluded numbers are stored with batch 0.
    EXPECT_EQ(advanced->ExcludeList(), QStringList{u"000005=0"_qs});
    EXPECT_EQ(s(advanced->excludeList()->headerItem()->text(0)), "排除中奖者 （共1条记录）");
    // Empty input, a number outside the lists, and a number already in either list are refused.
    // The counts checked afterwards show nothing was added.
    const TCase cases[] = {
        {true, u"", u"请填写内定中奖者或选择导入文件！"},
        {false, u"", u"请填写排除中奖者或选择导入文件！"},
        {true, u"999999", u"\"999999\"不在抽奖名单中！"},
        {true, u"000005", u"排除名单中已存在“000005”，不能重复设置！"},
        {false, u"000001", u"内定名单中已存在“000001”，不能重复设置！"},
        {false, u"000005", u"排除名单中已存在“000005”，不能重复设置！"},
    };
    for (const TCase& c : cases) {
        messages.clear();
        QComboBox* box = c.preset ? advanced->presetNumber() : advanced->excludeNumber();
        box->setEditText(QString::fromUtf16(c.number));
        c.preset ? advanced->AddPreset() : advanced->AddExclude();
        EXPECT_EQ(s(last()), s(QString::fromUtf16(c.notice)));
    }
    EXPECT_EQ(advanced->DefaultList().size(), 4);
    EXPECT_EQ(advanced->ExcludeList().size(), 1);

    // A one-round prize names no batch in its refusal.
    fillValid(QStringLiteral("一等奖"), QStringLiteral("1"), QStringLiteral("1"));
    advanced->hide();
    advanced->ClearLists();
    openAdvanced();
    advanced->presetNumber()->setEditText(QStringLiteral("000001"));
    advanced->AddPreset();
    advanced->presetNumber()->setEditText(QStringLiteral("000002"));
    advanced->AddPreset();
    EXPECT_EQ(s(last()), "当前奖项内定名额已满！");
}

TEST_F(PrizeDialogs, ZoneQuotasPerBatchStayWithinThePerRoundCount)
{
    // E = 3 over R = 2 rounds.
    fillValid(QStringLiteral("二等奖"), QStringLiteral("6"), QStringLiteral("3"));
    openAdvanced();
    // The helper clears the notices first and returns the last one, so "" means the rule was
    // added.
    const auto add = [this](const char* zone, int count, int batch) {
        messages.clear();
        advanced->quotaZone()->setText(QString::fromLatin1(zone));
        advanced->quotaCount()->setValue(count);
        advanced->quotaBatch()->setValue(batch);
        advanced->AddQuota();
        return last();
    };
    // Batch 1 takes 2 for zone 3 and 1 for zone 4, which fills E = 3. One more for zone 5 would
    // make 4 and is refused, as is a second zone-3 rule in batch 1.
    EXPECT_EQ(s(add("3", 2, 1)), "");
    EXPECT_EQ(s(advanced->quotaZone()->text()), "");
    EXPECT_EQ(s(add("4", 1, 1)), "");
    EXPECT_EQ(s(add("5", 1, 1)), "每批次分配的\"中奖名额\"总数不能超过\"每次抽取名额\"！请选用其它批次或奖项。");
    EXPECT_EQ(s(add("3", 1, 1)), "当前已存在( 区号=3 ) 并且 ( 抽奖批次=1 ) 的记录，不能重复设置！");
    EXPECT_EQ(s(add("3", 1, 2)), "");
    EXPECT_EQ(s(add("", 1, 2)), "请填写抽奖名单\"区号\"！");
    EXPECT_EQ(s(add("6", 0, 2)), "中奖名额必须大于 \"0\"");
    // Rules are kept in the order added, each as zone, count and batch in fixed-width digits. Zone
    // 3, count 2, batch 1 gives 0000000300020001.
    EXPECT_EQ(advanced->DistributeList(),
              (QStringList{u"0000000300020001"_qs, u"0000000400010001"_qs, u"0000000300010002"_qs}));

    // "上移" and "下移" reorder the stored rules; nothing moves past the ends.
    advanced->quotaList()->setCurrentItem(advanced->quotaList()->topLevelItem(2));
    // The last row moves to the top in two steps; the third call finds it already first and
    // changes nothing.
    advanced->MoveQuota(-1);
    advanced->MoveQuota(-1);
    advanced->MoveQuota(-1);
    EXPECT_EQ(advanced->DistributeList(),
              (QStringList{u"0000000300010002"_qs, u"0000000300020001"_qs, u"0000000400010001"_qs}));

    // Delete asks first; without a selection it says so.
    answer = false;
    advanced->DeleteRow(advanced->quotaList());
    EXPECT_EQ(advanced->DistributeList().size(), 3);
    EXPECT_EQ(s(questions.last()), "确定删除当前记录？");
    answer = true;
    // With the reply yes, the current row is removed.
    advanced->DeleteRow(advanced->quotaList());
    EXPECT_EQ(advanced->DistributeList().size(), 2);
    advanced->quotaList()->clearSelection();
    advanced->quotaList()->setCurrentItem(nullptr);
    advanced->DeleteRow(advanced->quotaList());
    EXPECT_EQ(s(last()), "请选择所要删除行！");

    // A one-round prize: the refusals name no batch.
    advanced->hide();
    advanced->ClearLists();
    // Total 3 and per round 3 give one round. The refusals name no batch, and zone 1's full 3
    // leaves no room for zone 2.
    fillValid(QStringLiteral("二等奖"), QStringLiteral("3"), QStringLiteral("3"));
    openAdvanced();
    EXPECT_EQ(s(add("1", 3, 1)), "");
    EXPECT_EQ(s(add("1", 1, 1)), "当前已存在( 区号=1 )的记录，不能重复设置！");
    EXPECT_EQ(s(add("2", 1, 1)), "当前奖项分配的\"中奖名额\"总数不能超过\"每次抽取名额\"！");
}

TEST_F(PrizeDialogs, TextImportStopsAtTheFirstNumberNotInTheList)
{
    fillValid(QStringLiteral("一等奖"), QStringLiteral("10"), QStringLiteral("5"));
    openAdvanced();
    const QString path = m_dir.filePath(QStringLiteral("内定.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is written in GBK with CR LF breaks. 999999 is on the third line, before
        // 000003.
        f.write(TextCodec::toGbk(QStringLiteral("000001\r\n000002\r\n999999\r\n000003\r\n")));
    }
    // The chooser hook returns the path instead of opening a file dialog.
    advanced->setFileChooser([path]() { return path; });
    auto* pick = advanced->findChild<QPushButton*>(QStringLiteral("btExcludeImport"));
    ASSERT_NE(pick, nullptr);
    pick->click();
    // Choosing a file only puts its path in the number box; AddExclude reads it.
    EXPECT_EQ(advanced->excludeNumber()->currentText(), path);
    advanced->AddExclude();
    // The import stops at 999999, which is in no list. 000001 and 000002 stay added, 000003 after
    // the stranger is not read, and the box is emptied.
    EXPECT_EQ(advanced->ExcludeList(), (QStringList{u"000001=0"_qs, u"000002=0"_qs}));
    EXPECT_EQ(messages, QStringList{u"\"999999\"不在抽奖名单中！"_qs});
    EXPECT_EQ(s(advanced->excludeNumber()->currentText()), "");

    // The same file into the pre-set list stops at once: 000001 is excluded.
    messages.clear();
    advanced->presetNumber()->setEditText(path);
    // The first number in the file is already excluded, so the preset import adds nothing.
    advanced->AddPreset();
    EXPECT_TRUE(advanced->DefaultList().isEmpty());
    EXPECT_EQ(s(last()), "排除名单中已存在“000001”，不能重复设置！");
}

TEST_F(PrizeDialogs, WorkbookImportGoesThroughTheSetupDialogAndStopsAtAStranger)
{
    fillValid(QStringLiteral("一等奖"), QStringLiteral("10"), QStringLiteral("5"));
    openAdvanced();
    TExportTable table;
    table.titles = {QStringLiteral("工号"), QStringLiteral("姓名")};
    // The third row, 888888, is in no list.
    for (const char* n : {"000003", "000004", "888888", "000005"}) {
        table.rows.append({QString::fromLatin1(n), QStringLiteral("员工")});
    }
    const QString path = m_dir.filePath(QStringLiteral("内定.xlsx"));
    QString error;
    ASSERT_TRUE(XlsxExport::writeFile(table, path, &error)) << s(error);

    // The workbook is read off the window's thread first (with its own event
    // loop), so wait until the setup dialog itself is up.
    int rows = -1;
    QTimer poll;
    poll.setInterval(10);
    // The timer runs in the loop AddPreset keeps while loading. Once the setup dialog shows, the
    // timer stops, the sheet's row count is taken, and the dialog is accepted.
    QObject::connect(&poll, &QTimer::timeout, advanced, [this, &rows, &poll]() {
        TfrmXLSImportSetup* setup = advanced->importSetup();
        if (setup->isVisible()) {
            poll.stop();
            rows = int(setup->sheet().rowCount());
            setup->accept();
        }
    });
    poll.start();
    advanced->presetNumber()->setEditText(path);
    advanced->AddPreset();
    EXPECT_EQ(rows, 4);
    // Rows before the stranger are added with the batch box's value of 1; 000005 after it is not.
    EXPECT_EQ(advanced->DefaultList(), (QStringList{u"000003=1"_qs, u"000004=1"_qs}));
    EXPECT_EQ(messages, QStringList{u"\"888888\"不在抽奖名单中！"_qs});
    EXPECT_EQ(s(advanced->presetNumber()->currentText()), "");
    // The workbook is let go after the import.
    EXPECT_EQ(advanced->importSetup()->sheet().rowCount(), 0);
}

TEST_F(PrizeDialogs, ClosingRefusesPresetsWithQuotasAndRemindsOfTypedText)
{
    fillValid(QStringLiteral("一等奖"), QStringLiteral("6"), QStringLiteral("3"));
    openAdvanced();
    advanced->presetNumber()->setEditText(QStringLiteral("000001"));
    advanced->AddPreset();
    advanced->quotaZone()->setText(QStringLiteral("2"));
    advanced->quotaCount()->setValue(1);
    // One quota is added on top of the preset, which the closing check refuses.
    advanced->AddQuota();
    messages.clear();
    // close() runs the same check as CanClose, so the dialog stays open.
    advanced->close();
    EXPECT_TRUE(advanced->isVisible());
    EXPECT_EQ(s(last()), "如果设置了\"内定名单\"，不能同时设置\"分配中奖名额\"！");
    EXPECT_FALSE(advanced->CanClose());

    answer = true;
    // With the reply yes, clearing empties the quota list, and closing then passes with no notice.
    advanced->ClearRows(advanced->quotaList());
    EXPECT_EQ(s(questions.last()), "确定清空所有记录？");
    messages.clear();
    EXPECT_TRUE(advanced->CanClose());
    EXPECT_TRUE(messages.isEmpty());

    struct TCase
    {
        std::function<void()> type;
        const char16_t* reminder;
    };
    const TCase cases[] = {
        {[this]() { advanced->presetNumber()->setEditText(u"000002"_qs); },
         u"\"000002\"尚未添加到内定名单中，请点击[加入]按钮加入！"},
        {[this]() { advanced->excludeNumber()->setEditText(u"000003"_qs); },
         u"\"000003\"尚未添加到排除名单中，请点击[加入]按钮加入！"},
        {[this]() {
             advanced->quotaZone()->setText(u"7"_qs);
             advanced->quotaCount()->setValue(1);
         },
         u"区号\"7\"尚未添加到分配规则中，请点击[加入]按钮加入！"},
    };
    // All three inputs are emptied before each case, so only that case's typed text is left to
    // remind about. CanClose still returns true after the reminder.
    for (const TCase& c : cases) {
        advanced->presetNumber()->setEditText(QString());
        advanced->excludeNumber()->setEditText(QString());
        advanced->quotaZone()->clear();
        c.type();
        messages.clear();
        EXPECT_TRUE(advanced->CanClose());
        EXPECT_EQ(s(last()), s(QString::fromUtf16(c.reminder)));
    }

    // The automatic clearing option warns when it is switched on.
    messages.clear();
    advanced->autoDelBox()->setChecked(true);
    EXPECT_EQ(s(last()), "请注意！启用该选项后，抽奖时会自动清除当前设置的内定和排除中奖名单！");
    // The switch-mode box offers seven choices.
    EXPECT_EQ(advanced->switchModeBox()->count(), 7);
}

TEST_F(PrizeDialogs, APrizeMadeInTheEditorRoundTripsThroughThePrizeFile)
{
    fillValid(QStringLiteral("特等奖"), QStringLiteral("10"), QStringLiteral("3"));
    // The expected file values follow from these choices: list "1", font size "72", filter ≠3,
    // presets 000001 in batch 2 and 000002 in batch 4, and 000006 excluded.
    editor->SetGroupIndex(QStringLiteral("1"));
    editor->SetFontSizeIndex(QStringLiteral("72"));
    filter->SetFilter(2, QStringLiteral("3"));
    ASSERT_TRUE(filter->CanClose());
    openAdvanced();
    advanced->presetBatch()->setValue(2);
    advanced->presetNumber()->setEditText(QStringLiteral("000001"));
    advanced->AddPreset();
    advanced->presetBatch()->setValue(4);
    advanced->presetNumber()->setEditText(QStringLiteral("000002"));
    advanced->AddPreset();
    advanced->excludeNumber()->setEditText(QStringLiteral("000006"));
    advanced->AddExclude();
    ASSERT_TRUE(messages.isEmpty()) << s(messages.join(u'|'));
    ASSERT_TRUE(editor->Validate());

    TPrize made;
    editor->ReadPrize(&made);
    // The second prize differs only in title and in a zone quota in place of the presets.
    TPrize quota = made;
    quota.Prize = QStringLiteral("分组奖");
    quota.DefaultList.clear();
    quota.DistributeList = {QStringLiteral("0000000300020001")};
    data->prizes() = {made, quota};
    QString error;
    ASSERT_TRUE(data->SavePrizes(&error)) << s(error);

    // Reading the saved file directly checks the stored text before LoadPrizes parses it.
    const TIniFileEx file(data->paths().PrizeFile);
    ASSERT_FALSE(file.hasError());
    const QString section = QStringLiteral("特等奖");
    // Lines joined by CR LF; the file gives values back without their final break.
    EXPECT_EQ(s(file.ReadString(section, u"DefaultList"_qs, QString())), "000001=2\r\n000002=4");
    EXPECT_EQ(s(file.ReadString(section, u"ExcludeList"_qs, QString())), "000006=0");
    EXPECT_EQ(s(file.ReadString(section, u"FilterComp"_qs, QString())), "2");
    EXPECT_EQ(s(file.ReadString(section, u"FilterValue"_qs, QString())), "3");
    EXPECT_EQ(s(file.ReadString(section, u"FontSize"_qs, QString())), "72");
    EXPECT_EQ(s(file.ReadString(section, u"Group_ID"_qs, QString())), "1");
    EXPECT_EQ(s(file.ReadString(u"分组奖"_qs, u"DistributeList"_qs, QString())), "0000000300020001");

    TPrizes loaded;
    LoadPrizes(loaded, file);
    ASSERT_EQ(loaded.size(), 2);
    // Both prizes must compare equal field by field after the save and load.
    EXPECT_EQ(loaded.at(0), made);
    EXPECT_EQ(loaded.at(1), quota);

    // Read back into the editor, the prize comes out unchanged.
    editor->SetMode(TfrmPrizeEdit::TMode::ChangePrize, QStringList{made.Prize, quota.Prize}, 0);
    editor->LoadPrize(loaded.at(0));
    TPrize again;
    editor->ReadPrize(&again);
    EXPECT_EQ(again, made);

    // The command-line check runs only when the configured program exists, and it is given 30
    // seconds. Each expected output line is compared whole.
    if (QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
        QProcess cli;
        cli.start(QStringLiteral(CORVALA_CLI_PATH), {QStringLiteral("prizes"), m_dir.path()});
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n');
        EXPECT_TRUE(lines.contains(u"0\t特等奖\t笔记本电脑\t\t10\t0\t10\t3\t4\t72\t1\t2\t3\t2\t1\t0"_qs))
            << s(lines.join(u'\n'));
        EXPECT_TRUE(lines.contains(u"1\t分组奖\t笔记本电脑\t\t10\t0\t10\t3\t4\t72\t1\t2\t3\t0\t1\t1"_qs));
    }
}

namespace {

// Draw commands that record what the temporary prize command asks of them.
class TTempPrizeDraw : public TIdleDrawCommands
{
public:
    // The call names are recorded in order, so a test can check that adding happens between the
    // pause and the resume.
    QStringList calls;
    QList<TPrize> added;
    // When set, adding fails and reports its fixed error text through the error pointer.
    bool refuse = false;

    bool AddTemporaryPrize(const TPrize& prize, QString* error) override
    {
        calls << QStringLiteral("AddTemporaryPrize");
        if (refuse) {
            *error = QStringLiteral("磁盘已满");
            return false;
        }
        added << prize;
        return true;
    }
    void PauseRolling() override { calls << QStringLiteral("PauseRolling"); }
    void ResumeRolling() override { calls << QStringLiteral("ResumeRolling"); }
};

} // namespace

TEST_F(PrizeDialogs, TemporaryPrizeGoesThroughTheEditorToTheScene)
{
    TTempPrizeDraw scene;
    // Stale values from an earlier use must not leak into the new prize.
    filter->SetFilter(1, QStringLiteral("4"));
    editor->nameEdit()->setText(QStringLiteral("旧奖项"));

    QStringList shownDefaults;
    data->settings().HidePrizeAdvancedBt = false;
    bool advancedOffered = true;
    // The lambda runs inside the modal editor that AddTemporaryPrize opens. It records what the
    // form shows, fills a two-place prize, and clicks OK.
    const auto fillAndOk = [&]() {
        advancedOffered = editor->advancedButton()->isVisible();
        shownDefaults = {editor->nameEdit()->text(),        editor->pictureBox()->currentText(),
                         editor->totalEdit()->text(),       editor->accumulEdit()->text(),
                         editor->eachDrawEdit()->text(),    editor->fontSizeBox()->currentText(),
                         editor->groupBox()->currentText(), QString::number(filter->FilterComp())};
        editor->nameEdit()->setText(QStringLiteral("临时奖"));
        editor->pictureBox()->setEditText(QString());
        editor->totalEdit()->setText(QStringLiteral("2"));
        editor->eachDrawEdit()->setText(QStringLiteral("1"));
        editor->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    };
    // The zero-delay timer fires once the editor's modal loop is running.
    QTimer::singleShot(0, editor.get(), fillAndOk);
    QStringList shown;
    EXPECT_TRUE(AddTemporaryPrize(*editor, scene, [&shown](const QString& t) { shown << t; }));
    // The form opens with empty name and per round, zero totals, the default picture and font
    // size, all lists, and no filter.
    EXPECT_EQ(shownDefaults,
              (QStringList{QString(), u"[默认图片].png"_qs, u"0"_qs, u"0"_qs, QString(), u"[默认]"_qs,
                           u"[全部抽奖名单]"_qs, u"0"_qs}));
    // Its rules would be another prize's and would not be kept.
    EXPECT_FALSE(advancedOffered);
    ASSERT_EQ(scene.added.size(), 1);
    const TPrize& p = scene.added.first();
    EXPECT_EQ(s(p.Prize), "临时奖");
    EXPECT_EQ(p.Total, 2);
    EXPECT_EQ(p.EachDraw, 1);
    EXPECT_EQ(p.Accumul, 0);
    EXPECT_EQ(p.Group_ID, 0);
    EXPECT_EQ(p.FilterComp, 0);
    EXPECT_TRUE(p.DefaultList.isEmpty() && p.ExcludeList.isEmpty() && p.DistributeList.isEmpty());
    // The draw is paused around adding and resumed afterwards, and a success shows no message.
    EXPECT_EQ(scene.calls, (QStringList{u"PauseRolling"_qs, u"AddTemporaryPrize"_qs, u"ResumeRolling"_qs}));
    EXPECT_TRUE(shown.isEmpty());

    // A refused save is told; cancel adds nothing.
    scene.refuse = true;
    QTimer::singleShot(0, editor.get(), fillAndOk);
    EXPECT_FALSE(AddTemporaryPrize(*editor, scene, [&shown](const QString& t) { shown << t; }));
    EXPECT_EQ(shown, QStringList{u"磁盘已满"_qs});
    scene.calls.clear();
    // In this mode ShowAdvanced only gives a notice, and the reject cancels the editor. Pause and
    // resume still pair up, and nothing is added.
    QTimer::singleShot(0, editor.get(), [this]() {
        editor->ShowAdvanced();
        editor->reject();
    });
    EXPECT_FALSE(AddTemporaryPrize(*editor, scene, [&shown](const QString& t) { shown << t; }));
    EXPECT_EQ(scene.calls, (QStringList{u"PauseRolling"_qs, u"ResumeRolling"_qs}));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.constLast().startsWith(u"临时奖项没有高级设置"_qs)) << s(messages.constLast());

    // The ordinary editor offers the rules again.
    editor->show();
    // Outside the temporary prize, and with HidePrizeAdvancedBt false, the button shows again.
    EXPECT_TRUE(editor->advancedButton()->isVisible());
    editor->hide();
}

TEST_F(PrizeDialogs, AdvancedButtonFollowsTheSetting)
{
    // The setting is read when the editor is shown, so each change comes before a show.
    data->settings().HidePrizeAdvancedBt = false;
    editor->show();
    EXPECT_TRUE(editor->advancedButton()->isVisible());
    editor->hide();
    data->settings().HidePrizeAdvancedBt = true;
    editor->show();
    EXPECT_FALSE(editor->advancedButton()->isVisible());
    editor->hide();
}

TEST_F(PrizeDialogs, PictureFilesAreDeletedAndRenamedInThePrizeFolder)
{
    const QString folder = data->paths().PrizePath;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(folder + QStringLiteral("旧名.png")));
    fillValid();
    editor->pictureBox()->addItem(QStringLiteral("旧名.png"));
    editor->pictureBox()->setCurrentIndex(editor->pictureBox()->findText(QStringLiteral("旧名.png")));
    // The hook stands in for the rename prompt: it supplies the new name and returns true as if
    // confirmed.
    editor->setRenameInput([](QString& name) {
        name = QStringLiteral("新名.png");
        return true;
    });
    editor->RenamePicture();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("新名.png")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("旧名.png")));
    EXPECT_EQ(s(editor->pictureBox()->currentText()), "新名.png");
    // A new name never leaves the prize folder.
    editor->setRenameInput([](QString& name) {
        name = QStringLiteral("../逃出.png");
        return true;
    });
    editor->RenamePicture();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("新名.png")));

    // A "no" reply leaves the file. A "yes" deletes it, clears the box and removes its entry.
    answer = false;
    editor->DeletePicture();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("新名.png")));
    answer = true;
    editor->DeletePicture();
    EXPECT_EQ(s(questions.last()), "确定删除当前图片文件？");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("新名.png")));
    EXPECT_EQ(s(editor->pictureBox()->currentText()), "");
    EXPECT_EQ(editor->pictureBox()->findText(QStringLiteral("新名.png")), -1);
}

TEST_F(PrizeDialogs, ZoneExplanationShowsItsPicture)
{
    const QString runDir = qEnvironmentVariable("CORVALA_RUN_DIR");
    // The test is skipped unless CORVALA_RUN_DIR points to a folder holding the picture.
    if (runDir.isEmpty() || !QFile::exists(runDir + QStringLiteral("/Media/Systems/ZoneNoExplain.png"))) {
        GTEST_SKIP() << "the build's run folder has no drawn pictures";
    }
    TfrmShowZoneNoExplain window(runDir + QStringLiteral("/Media/Systems/"));
    ASSERT_FALSE(window.pictureLabel()->pixmap().isNull());
    // The window shows the picture at 400 by 280.
    EXPECT_EQ(window.pictureLabel()->pixmap().size(), QSize(400, 280));
    EXPECT_EQ(s(window.windowTitle()), "抽奖名单区号说明");
}
