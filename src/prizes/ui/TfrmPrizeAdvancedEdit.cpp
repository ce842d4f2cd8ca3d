// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/ui/TfrmPrizeAdvancedEdit.h"

#include "core/db/TCandidateStore.h"
#include "core/prizes/PrizeLists.h"
#include "core/ui/TWaitCursor.h"
#include "lists/TImportRowReader.h"
#include "lists/TextImport.h"
#include "lists/ui/TfrmXLSImportSetup.h"
#include "prizes/ui/TfrmShowZoneNoExplain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStringListModel>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Builds the advanced prize settings dialog, with tabs for pre-set winners, excluded numbers,
// per-batch zone quotas and the switch and auto-clear options. The caller loads it through the
// Set* methods, in the stored string encodings, and reads results back through the matching
// getters. Both number boxes share one model of candidate numbers, which is reread from the
// candidate store on the next show while m_reread is set. Each added number or quota is checked
// against the candidates, the other list and the per-batch limit from eachDraw(). Both the OK
// button and the close box accept only through CanClose.
const QString kPresetWord = QStringLiteral("内定中奖者");
const QString kExcludeWord = QStringLiteral("排除中奖者");
// Upper bound for a zone number; the zone box takes up to eight digits, and both its edit handler
// and AddQuota clamp larger values to this.
constexpr int kMaxZone = 10000000;

// Returns a flat, read-only list with single-row selection. Only the leading columns listed in
// widths get a set width, and the last column stretches, so widths may be shorter than headers.
QTreeWidget* newList(QWidget* parent, const QString& name, const QStringList& headers, const QList<int>& widths)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(true);
    list->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d8d8d8; border-bottom: 1px solid #d8d8d8; }"));
    list->setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i) {
        list->setColumnWidth(i, widths.at(i));
    }
    list->header()->setStretchLastSection(true);
    list->setMinimumHeight(180);
    return list;
}

// An editable combo that never inserts typed text into the shared model, so typed numbers and file
// paths stay out of the choices. Completion matches prefixes case-insensitively, and index -1
// starts the box empty.
QComboBox* newNumberBox(QWidget* parent, const QString& name, QStringListModel* model)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setModel(model);
    box->setMaxVisibleItems(20);
    box->setMinimumContentsLength(16);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->completer()->setFilterMode(Qt::MatchStartsWith);
    box->setCurrentIndex(-1);
    return box;
}

QLabel* hintLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #8B0000;"));
    label->setWordWrap(true);
    return label;
}

// With autoDefault off, a focused button does not take over Enter, which stays with the dialog's
// default OK button.
QPushButton* button(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A rule list with its command buttons stacked at its right; a null entry
// leaves a small gap between two groups of buttons.
QHBoxLayout* listWithButtons(QWidget* list, std::initializer_list<QWidget*> buttons)
{
    auto* side = new QVBoxLayout;
    for (QWidget* b : buttons) {
        if (b) {
            side->addWidget(b);
        } else {
            side->addSpacing(12);
        }
    }
    // The stretch keeps the buttons packed at the top of their column.
    side->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(side);
    return row;
}

} // namespace

TfrmPrizeAdvancedEdit::TfrmPrizeAdvancedEdit(const TLotteryDatabase* db, const QString& systemMediaPath,
                                             QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_tabs(new QTabWidget(this))
    , m_choiceModel(new QStringListModel(this))
    , m_importSetup(new TfrmXLSImportSetup(this))
    , m_zoneExplain(new TfrmShowZoneNoExplain(systemMediaPath, this))
{
    setObjectName(QStringLiteral("TfrmPrizeAdvancedEdit"));
    setWindowTitle(QStringLiteral("奖项高级设置"));
    m_tabs->setObjectName(QStringLiteral("pcMain"));
    m_tabs->addTab(buildPresetTab(), QStringLiteral("内定中奖名单"));
    m_tabs->addTab(buildExcludeTab(), QStringLiteral("排除中奖名单"));
    m_tabs->addTab(buildQuotaTab(), QStringLiteral("分配中奖名额"));
    m_tabs->addTab(buildOptionsTab(), QStringLiteral("高级选项"));
    // The quota tab opens at its zone box, ready for the next rule.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 2 is the quota tab, the third one added above, so reordering the tabs must change
        // this index.
        if (index == 2) {
            m_quotaZone->setFocus();
        }
    });

    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setAutoDefault(false);
    // OK is the only default button, so Enter in a box accepts the dialog, which still goes
    // through CanClose.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmPrizeAdvancedEdit::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);

    m_verifiableNote =
        new QLabel(QStringLiteral("本场为可验证抽奖：内定、排除和分配名额的设置不参与抽奖，每一轮的中奖者"
                                  "只由公布的种子和抽奖名单决定，任何人都可以核对。"),
                   this);
    m_verifiableNote->setObjectName(QStringLiteral("lbVerifiable"));
    m_verifiableNote->setWordWrap(true);
    m_verifiableNote->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    // Stays hidden until setVerifiableNote(true).
    m_verifiableNote->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_verifiableNote);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // Gives the batch spin boxes a 1..1 range until the caller passes the real round count.
    SetRounds(1);
    refreshHeaders();
}

TfrmPrizeAdvancedEdit::~TfrmPrizeAdvancedEdit() = default;

void TfrmPrizeAdvancedEdit::setVerifiableNote(bool on)
{
    m_verifiableNote->setVisible(on);
}

QWidget* TfrmPrizeAdvancedEdit::buildPresetTab()
{
    auto* page = new QWidget(m_tabs);
    m_presetPrize = new QLabel(page);
    // Column 1 holds the batch each pre-set number belongs to; appendNumber counts it against
    // eachDraw().
    m_presetList = newList(page, QStringLiteral("lvDefault"), {kPresetWord, QStringLiteral("抽奖批次")}, {300, 70});
    m_presetNumber = newNumberBox(page, QStringLiteral("cbDefaultNumber"), m_choiceModel);
    m_presetBatch = new QSpinBox(page);
    m_presetBatch->setObjectName(QStringLiteral("spnDefaultBatch"));
    m_presetHint = hintLabel(page, QStringLiteral("lbDefaultHint"));
    m_randomDefault = new QCheckBox(QStringLiteral("中奖时随机排列内定中奖者"), page);
    m_randomDefault->setObjectName(QStringLiteral("ckRandomDefault"));
    m_randomDefault->setChecked(true);

    auto* pick = button(page, QStringLiteral("选择导入文件"), QStringLiteral("btDefaultImport"));
    auto* add = button(page, QStringLiteral("加入(&A)"), QStringLiteral("btDefaultAdd"));
    auto* del = button(page, QStringLiteral("删除(&D)"), QStringLiteral("btDefaultDelete"));
    auto* clear = button(page, QStringLiteral("清空(&C)"), QStringLiteral("btDefaultClear"));
    // The import button only puts a path into the number box; pressing Add performs the import
    // through addFromBox.
    connect(pick, &QPushButton::clicked, this, [this]() { chooseImportFile(TTarget::Preset); });
    connect(add, &QPushButton::clicked, this, &TfrmPrizeAdvancedEdit::AddPreset);
    connect(del, &QPushButton::clicked, this, [this]() { DeleteRow(m_presetList); });
    connect(clear, &QPushButton::clicked, this, [this]() { ClearRows(m_presetList); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("%1：").arg(kPresetWord), page), 0, 0);
    grid->addWidget(m_presetNumber, 0, 1);
    grid->addWidget(pick, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("抽奖批次："), page), 1, 0);
    grid->addWidget(m_presetBatch, 1, 1);
    grid->addWidget(m_presetHint, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* row = listWithButtons(m_presetList, {add, del, clear});
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_presetPrize);
    layout->addLayout(row, 1);
    layout->addLayout(grid);
    layout->addWidget(m_randomDefault);
    return page;
}

QWidget* TfrmPrizeAdvancedEdit::buildExcludeTab()
{
    auto* page = new QWidget(m_tabs);
    m_excludePrize = new QLabel(page);
    m_excludeList = newList(page, QStringLiteral("lvExclude"), {kExcludeWord, QString()}, {350});
    // The stored batch of an excluded row is always "0": kept, not shown.
    m_excludeList->setColumnHidden(1, true);
    m_excludeNumber = newNumberBox(page, QStringLiteral("cbExcludeNumber"), m_choiceModel);
    auto* warn = hintLabel(page, QStringLiteral("lbExcludeWarn"));
    warn->setText(QStringLiteral("提示：排除名单中请勿加入过多记录，以免影响滚动速度"));

    auto* pick = button(page, QStringLiteral("选择导入文件"), QStringLiteral("btExcludeImport"));
    auto* add = button(page, QStringLiteral("加入(&A)"), QStringLiteral("btExcludeAdd"));
    auto* del = button(page, QStringLiteral("删除(&D)"), QStringLiteral("btExcludeDelete"));
    auto* clear = button(page, QStringLiteral("清空(&C)"), QStringLiteral("btExcludeClear"));
    connect(pick, &QPushButton::clicked, this, [this]() { chooseImportFile(TTarget::Exclude); });
    connect(add, &QPushButton::clicked, this, &TfrmPrizeAdvancedEdit::AddExclude);
    connect(del, &QPushButton::clicked, this, [this]() { DeleteRow(m_excludeList); });
    connect(clear, &QPushButton::clicked, this, [this]() { ClearRows(m_excludeList); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("%1：").arg(kExcludeWord), page), 0, 0);
    grid->addWidget(m_excludeNumber, 0, 1);
    grid->addWidget(pick, 0, 2);
    grid->setColumnStretch(1, 1);
    auto* row = listWithButtons(m_excludeList, {add, del, clear});
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_excludePrize);
    layout->addLayout(row, 1);
    layout->addLayout(grid);
    layout->addWidget(warn);
    return page;
}

QWidget* TfrmPrizeAdvancedEdit::buildQuotaTab()
{
    auto* page = new QWidget(m_tabs);
    m_quotaList =
        newList(page, QStringLiteral("lvDistribute"),
                {QString(), QStringLiteral("抽奖批次"), QStringLiteral("分组区号"), QStringLiteral("中奖名额")},
                {30, 70, 100, 70});
    m_quotaList->header()->setDefaultAlignment(Qt::AlignCenter);

    auto* group = new QGroupBox(QStringLiteral("添加分配规则"), page);
    auto* note = new QLabel(
        QStringLiteral("通过设置抽奖名单的“区号”，对抽奖名单进行分组，您可以为每一组的名单分配中奖名额"), group);
    note->setWordWrap(true);
    auto* explain = button(group, QStringLiteral("查看区号说明"), QStringLiteral("btZoneExplain"));
    // The explanation dialog is the receiver context, so the connection lives only as long as that
    // dialog does.
    connect(explain, &QPushButton::clicked, m_zoneExplain, [this]() { m_zoneExplain->exec(); });
    m_quotaZone = new QLineEdit(group);
    m_quotaZone->setObjectName(QStringLiteral("edZone"));
    // Only digits are accepted, so the text is either empty or a nonnegative number; an
    // eight-digit value above kMaxZone is still possible and is clamped by the handler below.
    m_quotaZone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), m_quotaZone));
    connect(m_quotaZone, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typing 12345678 replaces the text with 10000000. setText does not emit textEdited, so
        // the clamp does not trigger itself again.
        if (text.toLongLong() > kMaxZone) {
            m_quotaZone->setText(QString::number(kMaxZone));
        }
    });
    m_quotaCount = new QSpinBox(group);
    m_quotaCount->setObjectName(QStringLiteral("spnQuota"));
    // Zero is allowed here so the box can start at 0 on each show; AddQuota rejects a zero quota.
    m_quotaCount->setRange(0, 32767);
    m_quotaBatch = new QSpinBox(group);
    m_quotaBatch->setObjectName(QStringLiteral("spnQuotaBatch"));
    m_quotaHint = hintLabel(group, QStringLiteral("lbQuotaHint"));
    auto* add = button(group, QStringLiteral("加入(&A)"), QStringLiteral("btQuotaAdd"));
    connect(add, &QPushButton::clicked, this, &TfrmPrizeAdvancedEdit::AddQuota);
    auto* grid = new QGridLayout(group);
    grid->addWidget(note, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("分组区号："), group), 1, 0);
    grid->addWidget(m_quotaZone, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("中奖名额："), group), 1, 2);
    grid->addWidget(m_quotaCount, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("抽奖批次："), group), 2, 0);
    grid->addWidget(m_quotaBatch, 2, 1);
    grid->addWidget(add, 2, 3);
    grid->addWidget(m_quotaHint, 3, 0, 1, 3);
    grid->addWidget(explain, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    setTabOrder(m_quotaZone, m_quotaCount);
    setTabOrder(m_quotaCount, m_quotaBatch);
    setTabOrder(m_quotaBatch, add);
    setTabOrder(add, explain);

    auto* del = button(page, QStringLiteral("删除(&D)"), QStringLiteral("btQuotaDelete"));
    auto* clear = button(page, QStringLiteral("清空(&C)"), QStringLiteral("btQuotaClear"));
    auto* up = button(page, QStringLiteral("上移"), QStringLiteral("btQuotaUp"));
    auto* down = button(page, QStringLiteral("下移"), QStringLiteral("btQuotaDown"));
    connect(del, &QPushButton::clicked, this, [this]() { DeleteRow(m_quotaList); });
    connect(clear, &QPushButton::clicked, this, [this]() { ClearRows(m_quotaList); });
    connect(up, &QPushButton::clicked, this, [this]() { MoveQuota(-1); });
    connect(down, &QPushButton::clicked, this, [this]() { MoveQuota(1); });
    // The null entry adds a gap between the delete and clear buttons and the move buttons.
    auto* row = listWithButtons(m_quotaList, {del, clear, nullptr, up, down});
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row, 1);
    layout->addWidget(group);
    return page;
}

QWidget* TfrmPrizeAdvancedEdit::buildOptionsTab()
{
    auto* page = new QWidget(m_tabs);
    auto* group = new QGroupBox(QStringLiteral("切换模式"), page);
    auto* note = new QLabel(QStringLiteral("您可以设置使用键盘Lock按键切换(启用/禁用)内定和排除中奖功能，"
                                           "操作时可以根据Lock按键对应的指示灯判断内定功能是否激活。"),
                            group);
    note->setWordWrap(true);
    m_switchMode = new QComboBox(group);
    m_switchMode->setObjectName(QStringLiteral("cbSwitchMode"));
    // The item index is the stored switch mode written by SetOptions and read by
    // SpecificSwitchMode, so the order of these items carries the stored meaning.
    m_switchMode->addItems({QStringLiteral("(不切换 - 总是启用内定中奖功能)"),
                            QStringLiteral("[Caps Lock]   灯亮时-启用内定功能，灯灭时-禁用内定功能"),
                            QStringLiteral("[Caps Lock]   灯灭时-启用内定功能，灯亮时-禁用内定功能"),
                            QStringLiteral("[Num Lock]    灯亮时-启用内定功能，灯灭时-禁用内定功能"),
                            QStringLiteral("[Num Lock]    灯灭时-启用内定功能，灯亮时-禁用内定功能"),
                            QStringLiteral("[Scroll Lock] 灯亮时-启用内定功能，灯灭时-禁用内定功能"),
                            QStringLiteral("[Scroll Lock] 灯灭时-启用内定功能，灯亮时-禁用内定功能")});
    auto* grid = new QGridLayout(group);
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("设置切换模式："), group), 1, 0);
    grid->addWidget(m_switchMode, 1, 1);
    grid->setColumnStretch(1, 1);

    m_autoDel = new QCheckBox(QStringLiteral("完成抽奖后自动清除已设置的“内定和排除中奖名单”"), page);
    m_autoDel->setObjectName(QStringLiteral("ckAutoDel"));
    connect(m_autoDel, &QCheckBox::toggled, this, [this](bool on) {
        // The isVisible check keeps the warning from appearing when the box is set before the
        // dialog is shown.
        if (on && isVisible()) {
            m_messages.notice(QStringLiteral("请注意！启用该选项后，抽奖时会自动清除当前设置的内定和排除中奖名单！"),
                              this);
        }
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(m_autoDel);
    layout->addStretch(1);
    return page;
}

// --- caller's settings --------------------------------------------------------

void TfrmPrizeAdvancedEdit::SetPrizeName(const QString& name)
{
    m_presetPrize->setText(QStringLiteral("当前奖项：") + name);
    m_excludePrize->setText(QStringLiteral("当前奖项：") + name);
}

void TfrmPrizeAdvancedEdit::SetRounds(int rounds)
{
    // At least 1, so the batch spin boxes always have a valid range; 0 or a negative count gives
    // 1..1.
    m_rounds = qMax(1, rounds);
    m_presetBatch->setRange(1, m_rounds);
    m_quotaBatch->setRange(1, m_rounds);
}

void TfrmPrizeAdvancedEdit::SetBatchHints(const QString& presetHint, const QString& quotaHint)
{
    m_presetHint->setText(presetHint);
    m_quotaHint->setText(quotaHint);
}

void TfrmPrizeAdvancedEdit::SetCandidateSource(int groupId, const TZoneFilter& zone)
{
    // Only stored here; readChoices uses the group and zone the next time showEvent rereads the
    // candidates.
    m_groupId = groupId;
    m_zone = zone;
}

int TfrmPrizeAdvancedEdit::eachDraw() const
{
    // Without a provider the limit is 0, so appendNumber refuses every pre-set number and AddQuota
    // refuses every positive quota.
    return m_eachDraw ? m_eachDraw() : 0;
}

// --- lists in their stored encodings -----------------------------------------

void TfrmPrizeAdvancedEdit::SetDefaultList(const QStringList& lines)
{
    // Each line has the form number=batch. A line without '=' uses the whole line as the number
    // with an empty batch, and a line whose number is empty is skipped. For example, "A01=2"
    // becomes row A01 in batch 2, while "=3" is dropped.
    m_presetList->clear();
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        const QString number = eq < 0 ? line : line.left(eq);
        if (number.isEmpty()) {
            continue;
        }
        auto* item = new QTreeWidgetItem(m_presetList, {number, eq < 0 ? QString() : line.mid(eq + 1)});
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
    refreshHeaders();
}

QStringList TfrmPrizeAdvancedEdit::DefaultList() const
{
    QStringList lines;
    for (int i = 0; i < m_presetList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_presetList->topLevelItem(i);
        // Rows with an empty number are dropped, and '=' is always written, so a row with no batch
        // gives "A01=".
        if (!item->text(0).isEmpty()) {
            lines << item->text(0) + u'=' + item->text(1);
        }
    }
    return lines;
}

void TfrmPrizeAdvancedEdit::SetExcludeList(const QStringList& lines)
{
    m_excludeList->clear();
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        const QString number = eq < 0 ? line : line.left(eq);
        if (number.isEmpty()) {
            continue;
        }
        // A line without '=' gets batch "0", the same value appendNumber writes for excluded rows.
        auto* item = new QTreeWidgetItem(m_excludeList, {number, eq < 0 ? QStringLiteral("0") : line.mid(eq + 1)});
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogCancelButton));
    }
    refreshHeaders();
}

QStringList TfrmPrizeAdvancedEdit::ExcludeList() const
{
    QStringList lines;
    for (int i = 0; i < m_excludeList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_excludeList->topLevelItem(i);
        if (!item->text(0).isEmpty()) {
            lines << item->text(0) + u'=' + item->text(1);
        }
    }
    return lines;
}

namespace {

QTreeWidgetItem* quotaItem(QTreeWidget* list, int batch, qint32 zone, int count)
{
    // Column 0 holds only the icon; columns 1 to 3 hold batch, zone and quota, the order
    // DistributeList reads back.
    auto* item =
        new QTreeWidgetItem(list, {QString(), QString::number(batch), QString::number(zone), QString::number(count)});
    for (int c = 0; c < 4; ++c) {
        item->setTextAlignment(c, Qt::AlignCenter);
    }
    item->setIcon(0, list->style()->standardIcon(QStyle::SP_ArrowRight));
    return item;
}

} // namespace

void TfrmPrizeAdvancedEdit::SetDistributeList(const QStringList& lines)
{
    m_quotaList->clear();
    for (const QString& line : lines) {
        // Lines the decoder rejects are skipped without a message.
        const std::optional<PrizeLists::TDistributeRule> rule = PrizeLists::DecodeDistributeLine(line);
        if (rule) {
            quotaItem(m_quotaList, rule->Batch, rule->Zone, rule->Quota);
        }
    }
}

QStringList TfrmPrizeAdvancedEdit::DistributeList() const
{
    QStringList lines;
    for (int i = 0; i < m_quotaList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_quotaList->topLevelItem(i);
        PrizeLists::TDistributeRule rule;
        rule.Batch = item->text(1).toInt();
        rule.Zone = item->text(2).toInt();
        rule.Quota = item->text(3).toInt();
        QString line;
        // Rows the encoder refuses are left out of the result without a message.
        if (PrizeLists::EncodeDistributeLine(rule, &line)) {
            lines << line;
        }
    }
    return lines;
}

void TfrmPrizeAdvancedEdit::ClearLists()
{
    m_presetList->clear();
    m_excludeList->clear();
    m_quotaList->clear();
    refreshHeaders();
}

void TfrmPrizeAdvancedEdit::SetOptions(bool randomDefaultList, int switchMode, bool autoDelSpecificList)
{
    m_randomDefault->setChecked(randomDefaultList);
    // An out-of-range mode falls back to 0, the no-switch item.
    m_switchMode->setCurrentIndex(switchMode >= 0 && switchMode < m_switchMode->count() ? switchMode : 0);
    // Blocks toggled, so loading a stored true does not raise the auto-clear warning.
    const QSignalBlocker block(m_autoDel);
    m_autoDel->setChecked(autoDelSpecificList);
}

bool TfrmPrizeAdvancedEdit::RandomDefaultList() const
{
    return m_randomDefault->isChecked();
}

int TfrmPrizeAdvancedEdit::SpecificSwitchMode() const
{
    // currentIndex is -1 only when there is no current item; that case is reported as mode 0.
    return qMax(0, m_switchMode->currentIndex());
}

bool TfrmPrizeAdvancedEdit::AutoDelSpecificList() const
{
    return m_autoDel->isChecked();
}

// --- show ---------------------------------------------------------------------

void TfrmPrizeAdvancedEdit::showEvent(QShowEvent* event)
{
    // Candidates are read only while m_reread is set, then it is cleared, so reopening the dialog
    // reuses the last read.
    if (m_reread) {
        readChoices();
        m_reread = false;
    }
    refreshHeaders();
    // The quota inputs start empty on each show, while the pre-set and exclude boxes keep their
    // text.
    m_quotaZone->clear();
    m_quotaCount->setValue(0);
    QDialog::showEvent(event);
}

void TfrmPrizeAdvancedEdit::readChoices()
{
    QStringList numbers;
    if (m_db) {
        TWaitCursor wait;
        TCandidateStore store(*m_db);
        TDbError error;
        // On failure the choices become empty and the error is shown, so every later
        // validateNumber reports the number as not in the list.
        if (!store.prizeCandidateNumbers(m_groupId, m_zone, &numbers, &error)) {
            numbers.clear();
            m_messages.notice(error.message, this);
        }
    }
    m_choices = numbers;
    m_choiceKeys.clear();
    m_choiceKeys.reserve(numbers.size());
    for (const QString& n : numbers) {
        // Case-folded keys make the membership check case-insensitive: "a01" passes when the
        // candidates hold "A01". The number is then added as typed.
        m_choiceKeys.insert(n.toCaseFolded());
    }
    // Saved before the model is replaced and restored afterwards, so text the operator typed
    // survives the reload.
    const QString presetText = m_presetNumber->currentText();
    const QString excludeText = m_excludeNumber->currentText();
    m_choiceModel->setStringList(numbers);
    m_presetNumber->setCurrentIndex(-1);
    m_excludeNumber->setCurrentIndex(-1);
    m_presetNumber->setEditText(presetText);
    m_excludeNumber->setEditText(excludeText);
}

void TfrmPrizeAdvancedEdit::refreshHeaders()
{
    const auto header = [](QTreeWidget* list, const QString& word) {
        const int n = list->topLevelItemCount();
        // Three rows give "内定中奖者 （共3条记录）"; an empty list shows the bare word.
        list->headerItem()->setText(0, n == 0 ? word : QStringLiteral("%1 （共%2条记录）").arg(word).arg(n));
    };
    header(m_presetList, kPresetWord);
    header(m_excludeList, kExcludeWord);
}

// --- pre-set and excluded numbers ---------------------------------------------

QComboBox* TfrmPrizeAdvancedEdit::numberBox(TTarget target) const
{
    return target == TTarget::Preset ? m_presetNumber : m_excludeNumber;
}

bool TfrmPrizeAdvancedEdit::listHasNumber(const QTreeWidget* list, const QString& number)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // An exact, case-sensitive match on the number column.
        if (list->topLevelItem(i)->text(0) == number) {
            return true;
        }
    }
    return false;
}

// Checks, in order: empty text, not among the candidates, then already present in either list. A
// number may be in only one of the two lists, so both lists are checked whatever the target.
bool TfrmPrizeAdvancedEdit::validateNumber(TTarget target, const QString& number)
{
    const QString& word = target == TTarget::Preset ? kPresetWord : kExcludeWord;
    if (number.isEmpty()) {
        m_messages.notice(QStringLiteral("请填写%1或选择导入文件！").arg(word), this);
        return false;
    }
    if (!m_choiceKeys.contains(number.toCaseFolded())) {
        m_messages.notice(QStringLiteral("\"%1\"不在抽奖名单中！").arg(number), this);
        return false;
    }
    if (listHasNumber(m_presetList, number)) {
        m_messages.notice(QStringLiteral("内定名单中已存在“") + number + QStringLiteral("”，不能重复设置！"), this);
        return false;
    }
    if (listHasNumber(m_excludeList, number)) {
        m_messages.notice(QStringLiteral("排除名单中已存在“") + number + QStringLiteral("”，不能重复设置！"), this);
        return false;
    }
    return true;
}

void TfrmPrizeAdvancedEdit::selectRow(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    // An out-of-range row leaves the selection unchanged.
    if (!item) {
        return;
    }
    list->setCurrentItem(item);
    list->scrollToItem(item);
}

bool TfrmPrizeAdvancedEdit::appendNumber(TTarget target, const QString& number)
{
    if (target == TTarget::Preset) {
        const int batch = m_presetBatch->value();
        // Counts pre-set rows already in the chosen batch, and the batch is full once that count
        // reaches eachDraw(). With eachDraw 5 and five rows in batch 2, a sixth row for batch 2 is
        // refused while batch 1 can still take one.
        int inBatch = 0;
        for (int i = 0; i < m_presetList->topLevelItemCount(); ++i) {
            if (m_presetList->topLevelItem(i)->text(1).toInt() == batch) {
                ++inBatch;
            }
        }
        if (inBatch >= eachDraw()) {
            m_messages.notice(rounds() < 2
                                  ? QStringLiteral("当前奖项内定名额已满！")
                                  : QStringLiteral("当前奖项第 %1 批次内定名额已满！请选用其它批次或奖项。").arg(batch),
                              this);
            return false;
        }
        auto* item = new QTreeWidgetItem(m_presetList, {number, QString::number(batch)});
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
        selectRow(m_presetList, m_presetList->topLevelItemCount() - 1);
    } else {
        // Excluded rows always carry batch "0", which stays stored in the hidden column.
        auto* item = new QTreeWidgetItem(m_excludeList, {number, QStringLiteral("0")});
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogCancelButton));
        selectRow(m_excludeList, m_excludeList->topLevelItemCount() - 1);
    }
    refreshHeaders();
    return true;
}

void TfrmPrizeAdvancedEdit::AddPreset()
{
    addFromBox(TTarget::Preset);
}

void TfrmPrizeAdvancedEdit::AddExclude()
{
    addFromBox(TTarget::Exclude);
}

void TfrmPrizeAdvancedEdit::addFromBox(TTarget target)
{
    QComboBox* box = numberBox(target);
    const QString text = box->currentText();
    // Box text that names an existing file is imported rather than added as a number, which is how
    // a path placed by chooseImportFile gets imported.
    if (!text.isEmpty() && QFileInfo(text).isFile()) {
        importFile(target, text);
        return;
    }
    if (validateNumber(target, text) && appendNumber(target, text)) {
        // Cleared only on success; on failure the text stays and the box takes focus so it can be
        // corrected.
        box->setCurrentIndex(-1);
        box->clearEditText();
        return;
    }
    box->setFocus();
}

bool TfrmPrizeAdvancedEdit::importFile(TTarget target, const QString& path)
{
    QComboBox* box = numberBox(target);
    // One imported value goes through the box as if typed; the first failure
    // ends the import, keeping the values added before it.
    const auto addOne = [&](const QString& value) {
        box->setEditText(value);
        if (validateNumber(target, value) && appendNumber(target, value)) {
            return true;
        }
        box->clearEditText();
        return false;
    };
    // A path not ending in .txt goes through the spreadsheet import setup dialog; a .txt file is
    // split into lines by TextImport.
    if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        QString error;
        if (!m_importSetup->setFile(path, &error)) {
            m_messages.notice(error, this);
            m_importSetup->closeFile();
            return false;
        }
        bool ok = true;
        if (m_importSetup->exec() == QDialog::Accepted) {
            const TImportSheet& sheet = m_importSetup->sheet();
            // Reads each row through the columns, separator and alignment chosen in the setup
            // dialog; the memo is not used here.
            const TImportRowReader reader(sheet, m_importSetup->checkedColumns(), m_importSetup->separator(),
                                          m_importSetup->align());
            for (qsizetype row = 0; row < sheet.rowCount(); ++row) {
                QString number;
                QString memo;
                reader.read(row, &number, &memo);
                if (!addOne(number)) {
                    ok = false;
                    break;
                }
            }
            if (sheet.rowCount() > 0) {
                box->clearEditText();
            }
        }
        // Reached on every path after setFile succeeds, including a cancelled setup, which returns
        // true with nothing added.
        m_importSetup->closeFile();
        return ok;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages.notice(QStringLiteral("无法读取文件：%1").arg(path), this);
        return false;
    }
    QStringList lines;
    {
        TWaitCursor wait;
        lines = TextImport::lines(file.readAll());
    }
    // Stops at the first failing line. Earlier lines stay added, and the reason has already been
    // shown by validateNumber or appendNumber.
    for (const QString& line : lines) {
        if (!addOne(line)) {
            return false;
        }
    }
    box->clearEditText();
    return true;
}

void TfrmPrizeAdvancedEdit::chooseImportFile(TTarget target)
{
    QString path;
    // An installed chooser replaces the file dialog; an empty result leaves the box untouched.
    if (m_chooseFile) {
        path = m_chooseFile();
    } else {
        QFileDialog dialog(this, QStringLiteral("导入数据"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("xls"));
        dialog.setNameFilters({QStringLiteral("Excel文件/文本文件(*.xls *.xlsx *.txt)"),
                               QStringLiteral("Excel文件(*.xls *.xlsx)"), QStringLiteral("文本文件(*.txt)")});
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = dialog.selectedFiles().first();
        }
    }
    if (!path.isEmpty()) {
        numberBox(target)->setEditText(path);
    }
}

// --- rows -----------------------------------------------------------------------

void TfrmPrizeAdvancedEdit::DeleteRow(QTreeWidget* list)
{
    QTreeWidgetItem* item = list->currentItem();
    // Requires a current item that is also selected, since the current item can remain after its
    // selection is cleared.
    if (!item || !item->isSelected()) {
        m_messages.notice(QStringLiteral("请选择所要删除行！"), this);
        return;
    }
    if (!m_messages.confirm(QStringLiteral("确定删除当前记录？"), this)) {
        return;
    }
    // Deleting the item also removes it from its list widget.
    delete item;
    refreshHeaders();
}

void TfrmPrizeAdvancedEdit::ClearRows(QTreeWidget* list)
{
    if (!m_messages.confirm(QStringLiteral("确定清空所有记录？"), this)) {
        return;
    }
    list->clear();
    refreshHeaders();
}

// --- zone quotas ------------------------------------------------------------------

void TfrmPrizeAdvancedEdit::AddQuota()
{
    // The validator allows only digits, so the trimmed text is either digits or empty.
    const QString zoneText = m_quotaZone->text().trimmed();
    if (zoneText.isEmpty()) {
        m_messages.notice(QStringLiteral("请填写抽奖名单\"区号\"！"), this);
        m_quotaZone->setFocus();
        return;
    }
    // Clamped again and normalised, so "007" becomes "7" and matches an existing rule for zone 7.
    const QString zone = QString::number(qMin<qint64>(zoneText.toLongLong(), kMaxZone));
    const int batch = m_quotaBatch->value();
    const QString batchText = QString::number(batch);
    const int count = m_quotaCount->value();
    int batchTotal = 0;
    for (int i = 0; i < m_quotaList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_quotaList->topLevelItem(i);
        // Only rules in the same batch count: a zone may repeat across batches, and the quota sum
        // is per batch.
        if (item->text(1) != batchText) {
            continue;
        }
        if (item->text(2) == zone) {
            m_messages.notice(rounds() < 2
                                  ? QStringLiteral("当前已存在( 区号=%1 )的记录，不能重复设置！").arg(zone)
                                  : QStringLiteral("当前已存在( 区号=%1 ) 并且 ( 抽奖批次=%2 ) 的记录，不能重复设置！")
                                        .arg(zone, batchText),
                              this);
            m_quotaZone->setFocus();
            return;
        }
        batchTotal += item->text(3).toInt();
    }
    // Checked after the duplicate scan, so a duplicate zone is reported before a zero quota.
    if (count <= 0) {
        m_messages.notice(QStringLiteral("中奖名额必须大于 \"0\""), this);
        m_quotaCount->setFocus();
        return;
    }
    // With eachDraw 10 and quotas 4 and 5 already in batch 1, only 1 more fits in that batch;
    // adding 2 is refused.
    if (batchTotal + count > eachDraw()) {
        m_messages.notice(
            rounds() < 2
                ? QStringLiteral("当前奖项分配的\"中奖名额\"总数不能超过\"每次抽取名额\"！")
                : QStringLiteral("每批次分配的\"中奖名额\"总数不能超过\"每次抽取名额\"！请选用其它批次或奖项。"),
            this);
        return;
    }
    quotaItem(m_quotaList, batch, zone.toInt(), count);
    selectRow(m_quotaList, m_quotaList->topLevelItemCount() - 1);
    m_quotaZone->clear();
    m_quotaZone->setFocus();
}

void TfrmPrizeAdvancedEdit::MoveQuota(int step)
{
    QTreeWidgetItem* item = m_quotaList->currentItem();
    if (!item) {
        return;
    }
    const int row = m_quotaList->indexOfTopLevelItem(item);
    const int to = row + step;
    if (to < 0 || to >= m_quotaList->topLevelItemCount()) {
        return;
    }
    QTreeWidgetItem* other = m_quotaList->topLevelItem(to);
    // Swaps the text of columns 1 to 3 instead of moving items. Every row has the same icon, so
    // moving the selection to the target row keeps the moved rule selected.
    for (int c = 1; c < 4; ++c) {
        const QString text = item->text(c);
        item->setText(c, other->text(c));
        other->setText(c, text);
    }
    selectRow(m_quotaList, to);
    m_quotaList->setFocus();
}

// --- closing --------------------------------------------------------------------------

bool TfrmPrizeAdvancedEdit::CanClose()
{
    // Pre-set winners and zone quotas cannot both be set; this is the only check that keeps the
    // dialog open.
    if (m_presetList->topLevelItemCount() > 0 && m_quotaList->topLevelItemCount() > 0) {
        m_messages.notice(QStringLiteral("如果设置了\"内定名单\"，不能同时设置\"分配中奖名额\"！"), this);
        return false;
    }
    const QString preset = m_presetNumber->currentText();
    const QString exclude = m_excludeNumber->currentText();
    // Pending text gets at most one reminder, but the dialog still closes and that text is not
    // added.
    if (!preset.isEmpty()) {
        m_messages.notice(u'"' + preset + u'"' + QStringLiteral("尚未添加到内定名单中，请点击[加入]按钮加入！"), this);
    } else if (!exclude.isEmpty()) {
        m_messages.notice(u'"' + exclude + u'"' + QStringLiteral("尚未添加到排除名单中，请点击[加入]按钮加入！"), this);
    } else if (m_quotaZone->text().toLongLong() > 0 && m_quotaCount->value() > 0) {
        m_messages.notice(QStringLiteral("区号") + u'"' + m_quotaZone->text() + u'"'
                              + QStringLiteral("尚未添加到分配规则中，请点击[加入]按钮加入！"),
                          this);
    }
    return true;
}

void TfrmPrizeAdvancedEdit::accept()
{
    // The OK button is connected to this override, so clicking it runs CanClose before the dialog
    // closes.
    if (CanClose()) {
        QDialog::accept();
    }
}

void TfrmPrizeAdvancedEdit::reject()
{
    // No cancel: the close box closes as "确定(&O)" does.
    if (CanClose()) {
        QDialog::accept();
    }
}
