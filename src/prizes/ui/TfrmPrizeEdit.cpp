// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/ui/TfrmPrizeEdit.h"

#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TZoneFilter.h"
#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "prizes/ui/TfrmPrizeAdvancedEdit.h"
#include "prizes/ui/TfrmPrizeFilterListEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Ceiling for the total box: the validator lets through up to eight digits, and the textEdited
// handler turns anything larger into this value, so typing 99999999 leaves 10000000.
constexpr int kMaxTotal = 10000000;
// Upper bound of m_eachDrawLimit, which eventFilter computes when the per-round box gains focus.
// With a total of 50000 the limit is 32767; with a total of 20 it is 20.
constexpr int kMaxEachDraw = 32767;
constexpr int kMaxNameLength = 50;
// First item of the font-size box. Index 0 reads back as "0" in GetFontSizeValue, and an unknown
// size selects it again in SetFontSizeIndex.
const QString kDefaultSize = QStringLiteral("[默认]");
// First item of the group box, always paired with the id "0" in PrizeGroupIds by RefreshGroups.
const QString kAllLists = QStringLiteral("[全部抽奖名单]");

// Builds a line edit that accepts only plain digits: no sign and no separator. Because the pattern
// allows zero digits, the box can also be left empty.
QLineEdit* numberEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), edit));
    edit->setMaximumWidth(120);
    return edit;
}

// Returns nullopt for blank text so that callers can tell "not filled" from 0. For example, ""
// gives nullopt, " 007 " gives 7, and eight digits at most always fit in qint64.
std::optional<qint64> numberOf(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text.toLongLong();
}

} // namespace

TfrmPrizeEdit::TfrmPrizeEdit(TfrmPublic& data, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_name(new QLineEdit(this))
    , m_prizeName(new QLineEdit(this))
    , m_picture(new QComboBox(this))
    , m_group(new QComboBox(this))
    , m_fontSize(new QComboBox(this))
    , m_total(numberEdit(this, QStringLiteral("edTotal")))
    , m_accumul(new QLineEdit(this))
    , m_eachDraw(numberEdit(this, QStringLiteral("edEachDraw")))
    , m_explain(new QLabel(this))
    , m_filterText(new QLabel(this))
    , m_preview(new TPrizePicturePreview(this))
    , m_filter(new TfrmPrizeFilterListEdit(data.paths().SystemMediaPath, this))
    , m_advanced(new TfrmPrizeAdvancedEdit(data.database(), data.paths().SystemMediaPath, this))
{
    setObjectName(QStringLiteral("TfrmPrizeEdit"));
    setWindowTitle(QStringLiteral("编辑奖项"));

    m_name->setObjectName(QStringLiteral("edName"));
    m_name->setMaxLength(kMaxNameLength);
    m_prizeName->setObjectName(QStringLiteral("edPrizeName"));
    m_picture->setObjectName(QStringLiteral("cbPicture"));
    m_picture->setEditable(true);
    m_picture->setInsertPolicy(QComboBox::NoInsert);
    m_picture->setMinimumContentsLength(16);
    m_picture->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The filter is installed on both the combo and its line edit because a context-menu event may
    // reach either one. eventFilter accepts both as m_picture.
    m_picture->installEventFilter(this);
    m_picture->lineEdit()->installEventFilter(this);
    m_group->setObjectName(QStringLiteral("cbGroupName"));
    m_group->setMinimumContentsLength(16);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_fontSize->addItem(kDefaultSize);
    m_fontSize->addItems(TSharedDialogs::FontSizeItems());
    m_accumul->setObjectName(QStringLiteral("edAccumul"));
    m_accumul->setReadOnly(true);
    m_accumul->setMaximumWidth(120);
    // When the per-round box gains focus, eventFilter fixes its clamp limit from the current
    // total. When the total box loses focus, totalLeft clears a per-round count that is too large.
    m_eachDraw->installEventFilter(this);
    m_total->installEventFilter(this);
    m_explain->setObjectName(QStringLiteral("lbExplain"));
    m_explain->setWordWrap(true);
    m_explain->setStyleSheet(QStringLiteral("color: #8B0000;"));
    // Reserves two lines of height for the explanation text.
    m_explain->setMinimumHeight(m_explain->fontMetrics().lineSpacing() * 2);
    m_filterText->setObjectName(QStringLiteral("lbFilterExplain"));
    m_filterText->setStyleSheet(QStringLiteral("color: #8B0000;"));

    m_btPicture = new QPushButton(QStringLiteral("添加自定奖品图片"), this);
    m_btPicture->setObjectName(QStringLiteral("btAddPicture"));
    m_btFilter = new QPushButton(QStringLiteral("设置名单筛选条件"), this);
    m_btFilter->setObjectName(QStringLiteral("btFilter"));
    m_btAdvanced = new QPushButton(QStringLiteral("高级设置"), this);
    m_btAdvanced->setObjectName(QStringLiteral("btAdvanced"));
    m_signedInOnly = new QCheckBox(QStringLiteral("仅限已签到人员"), this);
    m_signedInOnly->setObjectName(QStringLiteral("cbSignedInOnly"));
    m_signedInOnly->setToolTip(QStringLiteral("只在抽奖名单中已经扫码签到（或由工作人员签到）的人员中抽取"));
    // With autoDefault off, these buttons never take over the default role when they get focus.
    for (QPushButton* b : {m_btPicture, m_btFilter, m_btAdvanced}) {
        b->setAutoDefault(false);
    }
    const auto [ok, cancel] = TDialogParts::MakeOkCancel(this, QStringLiteral("btOK"), QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);
    connect(m_btPicture, &QPushButton::clicked, this, [this]() {
        TSharedDialogs::PickPictureInto(m_picture, m_data.paths().PrizePath, this);
        refreshPreview();
    });
    connect(m_btFilter, &QPushButton::clicked, this, &TfrmPrizeEdit::ShowFilter);
    connect(m_btAdvanced, &QPushButton::clicked, this, &TfrmPrizeEdit::ShowAdvanced);
    connect(m_picture, &QComboBox::currentTextChanged, this, [this]() { refreshPreview(); });
    // textChanged also fires on setText from LoadPrize and RunTemporaryPrize, so the explanation
    // follows both typed and loaded values.
    connect(m_total, &QLineEdit::textChanged, this, [this]() { refreshExplain(); });
    connect(m_eachDraw, &QLineEdit::textChanged, this, [this]() { refreshExplain(); });
    // The boxes hold their ranges as spin edits do: a larger number becomes
    // the largest allowed.
    connect(m_total, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.toLongLong() > kMaxTotal) {
            m_total->setText(QString::number(kMaxTotal));
        }
    });
    connect(m_eachDraw, &QLineEdit::textEdited, this, [this](const QString& text) {
        // m_eachDrawLimit was set on focus-in from the total; with a total of 20, typing 25
        // becomes 20.
        if (text.toLongLong() > m_eachDrawLimit) {
            m_eachDraw->setText(QString::number(m_eachDrawLimit));
        }
    });

    // Four columns: labels, fields, and two right-hand columns. Only columns 1 and 3 stretch.
    auto* form = new QGridLayout;
    int row = 0;
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    form->addWidget(label(QStringLiteral("奖项名称：")), row, 0);
    form->addWidget(m_name, row++, 1, 1, 3);
    form->addWidget(label(QStringLiteral("奖品名称：")), row, 0);
    form->addWidget(m_prizeName, row++, 1, 1, 3);
    form->addWidget(label(QStringLiteral("奖品图片：")), row, 0);
    form->addWidget(m_picture, row, 1, 1, 2);
    form->addWidget(m_btPicture, row++, 3);
    form->addWidget(label(QStringLiteral("抽奖名单：")), row, 0);
    form->addWidget(m_group, row++, 1, 1, 3);
    form->addWidget(label(QStringLiteral("文字大小：")), row, 0);
    form->addWidget(m_fontSize, row, 1);
    form->addWidget(label(QStringLiteral("(在抽奖时显示)")), row++, 2, 1, 2);
    form->addWidget(label(QStringLiteral("中奖名额：")), row, 0);
    form->addWidget(m_total, row, 1);
    form->addWidget(label(QStringLiteral("已抽取：")), row, 2, Qt::AlignRight);
    form->addWidget(m_accumul, row++, 3);
    form->addWidget(label(QStringLiteral("每次抽取：")), row, 0);
    form->addWidget(m_eachDraw, row, 1);
    form->addWidget(label(QStringLiteral("个名额")), row++, 2, 1, 2);
    form->addWidget(label(QStringLiteral("抽奖说明：")), row, 0, Qt::AlignTop);
    form->addWidget(m_explain, row++, 1, 1, 3);
    form->addWidget(m_btFilter, row, 0, 1, 2, Qt::AlignLeft);
    form->addWidget(m_btAdvanced, row++, 3, Qt::AlignRight);
    form->addWidget(m_filterText, row++, 0, 1, 4);
    form->addWidget(m_signedInOnly, row++, 0, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pnlPicture"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setMinimumSize(220, 220);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(m_preview);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 3);
    top->addWidget(frame, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // Each widget is chained to the next. m_accumul is left out and gets ClickFocus below, so Tab
    // skips the read-only count.
    QWidget* order[] = {m_name,     m_prizeName, m_picture,    m_btPicture,    m_group, m_fontSize, m_total,
                        m_eachDraw, m_btFilter,  m_btAdvanced, m_signedInOnly, ok,      cancel};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    m_accumul->setFocusPolicy(Qt::ClickFocus);

    // The advanced dialog calls this lambda whenever it needs E, so it sees the box as it stands
    // while the dialog is open. A blank box counts as 0.
    m_advanced->SetEachDrawSource([this]() { return int(numberOf(m_eachDraw).value_or(0)); });
    fillPictures();
    RefreshGroups();
}

TfrmPrizeEdit::~TfrmPrizeEdit() = default;

// The same hooks go to both child dialogs, so one call replaces every message box and confirmation
// of the editor.
void TfrmPrizeEdit::setMessageHooks(TShowMessage show, TConfirmQuestion confirm)
{
    m_messages.setHooks(show, confirm);
    m_filter->setMessageHooks(show, confirm);
    m_advanced->setMessageHooks(show, confirm);
}

// Reloads the picture list from the prize folder but keeps the typed name. The blocker stops clear
// and addItems from firing currentTextChanged into refreshPreview during the rebuild. Index -1
// followed by setEditText keeps a name even when no file of that name is listed.
void TfrmPrizeEdit::fillPictures()
{
    const QString text = m_picture->currentText();
    const QSignalBlocker block(m_picture);
    m_picture->clear();
    m_picture->addItems(TfrmPublic::ListFolderFiles(m_data.paths().PrizePath, 0));
    m_picture->setCurrentIndex(-1);
    m_picture->setEditText(text);
}

// Rebuilds the combo and m_data.PrizeGroupIds in step, so combo index i always maps to
// PrizeGroupIds[i]. The selected id is read first and selected again afterwards. If that id is
// gone, indexOf gives -1, which leaves no selection, and Validate then refuses to close.
void TfrmPrizeEdit::RefreshGroups()
{
    const QString current = GetGroupValue();
    m_group->clear();
    m_data.PrizeGroupIds.clear();
    m_group->addItem(kAllLists);
    m_data.PrizeGroupIds << QStringLiteral("0");
    // Without an open database, or when the query fails (a notice is shown), only the "all lists"
    // item with id "0" remains.
    if (TLotteryDatabase* db = m_data.database(); db && db->isOpen()) {
        QList<TCandidateGroup> groups;
        TDbError error;
        if (TCandidateStore(*db).groups(&groups, &error)) {
            for (const TCandidateGroup& g : std::as_const(groups)) {
                m_group->addItem(g.GroupName);
                m_data.PrizeGroupIds << QString::number(g.Group_ID);
            }
        } else {
            m_messages.notice(error.message, this);
        }
    }
    SetGroupIndex(current);
}

// editedRow is kept only for ChangePrize, so Validate skips the prize's own row in the name check.
// For a new prize, -1 matches no row. prizeNames, when given, replaces the names taken from
// m_data.prizes().
void TfrmPrizeEdit::SetMode(TMode mode, std::optional<QStringList> prizeNames, int editedRow)
{
    m_mode = mode;
    m_names = std::move(prizeNames);
    m_editedRow = mode == TMode::ChangePrize ? editedRow : -1;
}

void TfrmPrizeEdit::SetFontSizeIndex(const QString& value)
{
    // findText gives -1 when the size is missing and 0 for the default item; both select index 0.
    // For example, FontSize 0 loads as "[默认]".
    const int i = m_fontSize->findText(value, Qt::MatchExactly);
    m_fontSize->setCurrentIndex(i > 0 ? i : 0);
}

void TfrmPrizeEdit::SetGroupIndex(const QString& groupId)
{
    m_group->setCurrentIndex(int(m_data.PrizeGroupIds.indexOf(groupId)));
}

QString TfrmPrizeEdit::GetFontSizeValue() const
{
    // Index 0, or no selection, saves as "0"; otherwise the listed size text is returned. This
    // round-trips with SetFontSizeIndex(QString::number(FontSize)).
    return m_fontSize->currentIndex() <= 0 ? QStringLiteral("0") : m_fontSize->currentText();
}

QString TfrmPrizeEdit::GetGroupValue() const
{
    const int i = m_group->currentIndex();
    // With no selection, or a stale index, the prize falls back to id "0", the all-lists entry.
    if (i < 0 || i >= m_data.PrizeGroupIds.size()) {
        return QStringLiteral("0");
    }
    return m_data.PrizeGroupIds.at(i);
}

void TfrmPrizeEdit::LoadPrize(const TPrize& prize)
{
    m_name->setText(prize.Prize);
    m_prizeName->setText(prize.PrizeName);
    // Selecting the matching item first and then setting the edit text keeps a picture name that
    // is not in the list, for example a file that was removed.
    m_picture->setCurrentIndex(m_picture->findText(prize.PictureName));
    m_picture->setEditText(prize.PictureName);
    m_total->setText(QString::number(prize.Total));
    m_accumul->setText(QString::number(prize.Accumul));
    // A per-round count of 0 or less loads as blank, so ShowAdvanced and Validate will ask for it.
    m_eachDraw->setText(prize.EachDraw > 0 ? QString::number(prize.EachDraw) : QString());
    SetFontSizeIndex(QString::number(prize.FontSize));
    SetGroupIndex(QString::number(prize.Group_ID));
    m_filter->SetFilter(prize.FilterComp, prize.FilterValue);
    m_signedInOnly->setChecked(prize.SignedInOnly);
    m_advanced->SetDefaultList(prize.DefaultList);
    m_advanced->SetExcludeList(prize.ExcludeList);
    m_advanced->SetDistributeList(prize.DistributeList);
    refreshFilterText();
}

// Blank total and per-round boxes read as 0, and FilterValue is emptied when FilterComp is 0. With
// withRules false, the three lists in *prize are not written.
void TfrmPrizeEdit::ReadPrize(TPrize* prize, bool withRules) const
{
    prize->Prize = m_name->text();
    prize->PrizeName = m_prizeName->text();
    prize->PictureName = m_picture->currentText();
    prize->Total = qint32(numberOf(m_total).value_or(0));
    prize->Accumul = m_accumul->text().toInt();
    prize->EachDraw = qint32(numberOf(m_eachDraw).value_or(0));
    prize->FontSize = GetFontSizeValue().toInt();
    prize->Group_ID = GetGroupValue().toInt();
    prize->FilterComp = quint8(m_filter->FilterComp());
    prize->FilterValue = prize->FilterComp == 0 ? QString() : m_filter->FilterValue();
    prize->SignedInOnly = m_signedInOnly->isChecked();
    if (withRules) {
        prize->DefaultList = m_advanced->DefaultList();
        prize->ExcludeList = m_advanced->ExcludeList();
        prize->DistributeList = m_advanced->DistributeList();
    }
}

// Resets every field to a new-prize state, runs the dialog modally, and on OK returns a fresh
// TPrize filled without rules. RefreshGroups runs first so that index 0 is the all-lists entry.
bool TfrmPrizeEdit::RunTemporaryPrize(TPrize* prize)
{
    RefreshGroups();
    SetMode(TMode::NewPrize);
    m_name->clear();
    m_prizeName->clear();
    m_picture->setCurrentIndex(m_picture->findText(QStringLiteral("[默认图片].png")));
    m_picture->setEditText(QStringLiteral("[默认图片].png"));
    m_total->setText(QStringLiteral("0"));
    m_accumul->setText(QStringLiteral("0"));
    m_eachDraw->clear();
    m_fontSize->setCurrentIndex(0);
    m_group->setCurrentIndex(0);
    m_filter->SetFilter(0, QString());
    // The rules dialog would show the last edited prize's lists and nothing
    // typed there would reach the temporary prize.
    m_signedInOnly->setChecked(false);
    // The flag must be set before exec, because showEvent reads it to hide the advanced button,
    // and ShowAdvanced reads it to refuse.
    m_temporary = true;
    const int result = exec();
    m_temporary = false;
    // After exec the button follows the setting alone again, ready for the next normal edit.
    m_btAdvanced->setVisible(!m_data.settings().HidePrizeAdvancedBt);
    if (result != QDialog::Accepted) {
        return false;
    }
    *prize = TPrize();
    ReadPrize(prize, false);
    return true;
}

PrizeEditRules::TRoundSplit TfrmPrizeEdit::roundSplit() const
{
    // The per-round count is passed as an optional so that SplitRounds can treat a blank box
    // differently from a number. A blank total passes 0.
    return PrizeEditRules::SplitRounds(numberOf(m_total).value_or(0), numberOf(m_eachDraw));
}

void TfrmPrizeEdit::refreshExplain()
{
    m_explain->setText(roundSplit().Explain);
}

QString TfrmPrizeEdit::picturePath() const
{
    const QString name = m_picture->currentText();
    // An empty name gives an empty path, which DeletePicture and RenamePicture treat as nothing to
    // act on and the preview receives as is.
    return name.isEmpty() ? QString() : m_data.paths().PrizePath + name;
}

void TfrmPrizeEdit::refreshPreview()
{
    m_preview->setPictureFile(picturePath());
}

void TfrmPrizeEdit::refreshFilterText()
{
    m_filterText->setText(m_filter->FilterText(QString()));
}

void TfrmPrizeEdit::showEvent(QShowEvent* event)
{
    // The advanced button is hidden either by the setting or while a temporary prize is being
    // edited.
    m_btAdvanced->setVisible(!m_data.settings().HidePrizeAdvancedBt && !m_temporary);
    refreshPreview();
    refreshExplain();
    refreshFilterText();
    m_name->setFocus();
    QDialog::showEvent(event);
}

void TfrmPrizeEdit::hideEvent(QHideEvent* event)
{
    // Lets go of the preview picture while hidden, as DeletePicture and RenamePicture do before
    // touching the file.
    m_preview->release();
    QDialog::hideEvent(event);
}

void TfrmPrizeEdit::totalLeft()
{
    // For example, a total of 5 with 8 per round clears the per-round box. A blank total counts as
    // 0, so any positive per-round count is cleared.
    const std::optional<qint64> e = numberOf(m_eachDraw);
    if (e && *e > numberOf(m_total).value_or(0)) {
        m_eachDraw->clear();
    }
}

bool TfrmPrizeEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_eachDraw && event->type() == QEvent::FocusIn) {
        // The limit is the total kept within 0..kMaxEachDraw: a blank total gives 0, and a total
        // of 100000 gives 32767.
        m_eachDrawLimit = int(qBound(qint64(0), numberOf(m_total).value_or(0), qint64(kMaxEachDraw)));
    } else if (watched == m_total && event->type() == QEvent::FocusOut) {
        totalLeft();
    } else if ((watched == m_picture || watched == m_picture->lineEdit()) && event->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        QMenu menu(this);
        QAction* del = menu.addAction(QStringLiteral("删除图片文件"), this, &TfrmPrizeEdit::DeletePicture);
        QAction* ren = menu.addAction(QStringLiteral("更改图片文件名"), this, &TfrmPrizeEdit::RenamePicture);
        const bool any = !m_picture->currentText().isEmpty();
        del->setEnabled(any);
        ren->setEnabled(any);
        menu.exec(e->globalPos());
        // Returning true consumes the event, so the line edit's own context menu does not open
        // after this one.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPrizeEdit::ShowFilter()
{
    // The filter text is refreshed whether the filter dialog was accepted or cancelled.
    m_filter->exec();
    refreshFilterText();
}

void TfrmPrizeEdit::ShowAdvanced()
{
    if (m_temporary) {
        m_messages.notice(
            QStringLiteral("临时奖项没有高级设置；需要内定、排除或分配名单时，请在“奖项设置”中添加奖项。"), this);
        return;
    }
    const std::optional<qint64> e = numberOf(m_eachDraw);
    if (!e || *e <= 0) {
        m_messages.notice(QStringLiteral("请填写每次抽取名额！"), this);
        m_eachDraw->setFocus();
        return;
    }
    // The round count R is at least 1 even when the split yields 0. The same R is shown in the
    // batch hints and passed through SetRounds.
    const int rounds = qMax(1, roundSplit().Rounds);
    m_advanced->SetPrizeName(m_name->text());
    m_advanced->setVerifiableNote(m_data.settings().VerifiableDraw);
    if (rounds < 2) {
        const QString hint = QStringLiteral("当前奖项只进行一轮抽奖，批次只能填写“1”");
        m_advanced->SetBatchHints(hint, hint);
    } else {
        m_advanced->SetBatchHints(QStringLiteral("指定在当前奖项第几轮抽奖时中奖，可填写(1-%1)").arg(rounds),
                                  QStringLiteral("指定“区号”在第几轮抽奖时中奖，可填写(1-%1)").arg(rounds));
    }
    m_advanced->SetRounds(rounds);
    const QString group = GetGroupValue();
    const int comp = m_filter->FilterComp();
    const QString value = m_filter->FilterValue();
    // The candidate source is set again, and a re-read requested, only on the first open or when
    // the group, comparison or filter value has changed since the last open. Otherwise the
    // advanced dialog's own re-read flag stays as it is.
    if (!m_choicesKnown || group != m_lastGroup || comp != m_lastComp || value != m_lastValue) {
        TZoneFilter zone;
        TDbError error;
        // The filter dialog only closes on a value the parser takes.
        TZoneFilter::parse(comp, value, &zone, &error);
        m_advanced->SetCandidateSource(group.toInt(), zone);
        m_advanced->SetRereadChoices(true);
    }
    m_choicesKnown = true;
    m_lastGroup = group;
    m_lastComp = comp;
    m_lastValue = value;
    m_advanced->exec();
}

void TfrmPrizeEdit::DeletePicture()
{
    const QString path = picturePath();
    // Only an existing file in the prize folder is deleted; an empty or unknown name does nothing.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    if (!m_messages.confirm(QStringLiteral("确定删除当前图片文件？"), this)) {
        return;
    }
    // The preview releases the picture before the file is removed. The list item and the edit text
    // are then cleared so that the name no longer points at the deleted file.
    m_preview->release();
    QFile::remove(path);
    const int i = m_picture->findText(m_picture->currentText());
    if (i >= 0) {
        m_picture->removeItem(i);
    }
    m_picture->setCurrentIndex(-1);
    m_picture->clearEditText();
}

void TfrmPrizeEdit::RenamePicture()
{
    const QString path = picturePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    const QString oldName = m_picture->currentText();
    QString newName = oldName;
    // A set m_renameInput replaces the input dialog, for example in tests.
    const bool ok = m_renameInput
        ? m_renameInput(newName)
        : TSharedDialogs::InputText(QStringLiteral("更改文件名"), QStringLiteral("将图片文件修改为："), newName, this);
    if (!ok || newName.isEmpty() || newName == oldName) {
        return;
    }
    // A name is a file in the prize folder, never a path elsewhere.
    if (newName.contains(u'/') || newName.contains(u'\\') || newName == QStringLiteral("..")) {
        return;
    }
    m_preview->release();
    if (!QFile::rename(path, m_data.paths().PrizePath + newName)) {
        // On failure the preview is reloaded, because it was released just before the rename.
        refreshPreview();
        return;
    }
    const int i = m_picture->findText(oldName);
    if (i >= 0) {
        m_picture->setItemText(i, newName);
        m_picture->setCurrentIndex(i);
    }
    m_picture->setEditText(newName);
    refreshPreview();
}

bool TfrmPrizeEdit::Validate()
{
    // A per-round count above the total never reaches the prize, also when
    // OK is pressed with the focus still in the total box.
    totalLeft();
    const QString name = m_name->text();
    if (name.trimmed().isEmpty()) {
        m_messages.notice(QStringLiteral("请填写奖项名称！"), this);
        m_name->setFocus();
        return false;
    }
    // Titles name the sections of the prize file, which compare without
    // regard to case: two titles differing only in case would become one.
    QStringList names;
    // The names come from the list given to SetMode, or else from the stored prizes. Positions
    // must line up with editedRow.
    if (m_names) {
        names = *m_names;
    } else {
        for (const TPrize& p : std::as_const(m_data.prizes())) {
            names << p.Prize;
        }
    }
    for (int i = 0; i < names.size(); ++i) {
        // For example, with names ["A", "B", "gold"] and editedRow 2, keeping "Gold" passes
        // because row 2 is skipped, but renaming to "a" matches row 0 and is refused.
        if (i != m_editedRow && names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_messages.notice(QStringLiteral("奖项名称已存在，请改用其它名称！"), this);
            m_name->setFocus();
            return false;
        }
    }
    if (m_group->currentIndex() < 0) {
        m_messages.notice(QStringLiteral("请选择抽奖名单！"), this);
        m_group->setFocus();
        return false;
    }
    // A blank total and a total of 0 are both refused.
    if (numberOf(m_total).value_or(0) == 0) {
        m_messages.notice(QStringLiteral("请填写中奖名额！"), this);
        m_total->setFocus();
        return false;
    }
    if (numberOf(m_eachDraw).value_or(0) <= 0) {
        m_messages.notice(QStringLiteral("请填写每次抽取名额！"), this);
        m_eachDraw->setFocus();
        return false;
    }
    const QString picture = m_picture->currentText();
    // An empty picture name is allowed; a name must be an existing file in the prize folder.
    if (!picture.isEmpty() && !QFileInfo(m_data.paths().PrizePath + picture).isFile()) {
        m_messages.notice(QStringLiteral("图片文件") + u'"' + picture + u'"' + QStringLiteral("不存在！"), this);
        m_picture->setFocus();
        return false;
    }
    return true;
}

void TfrmPrizeEdit::accept()
{
    // On a failed check the dialog stays open, with focus on the field that Validate named.
    if (Validate()) {
        QDialog::accept();
    }
}
