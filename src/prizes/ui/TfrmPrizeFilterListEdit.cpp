// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/ui/TfrmPrizeFilterListEdit.h"

#include "prizes/PrizeEditRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// FilterText receives this as its default text, so the summary label shows it whenever there is no
// filter to describe.
const QString kNoFilter = QStringLiteral("(无筛选条件)");

} // namespace

TfrmPrizeFilterListEdit::TfrmPrizeFilterListEdit(const QString& systemMediaPath, QWidget* parent)
    : QDialog(parent)
    , m_comp(new QComboBox(this))
    , m_value(new QLineEdit(this))
    , m_note(new QLabel(QStringLiteral("多个数字请用逗号分隔 (如：“1,2,5”)"), this))
    , m_filterText(new QLabel(this))
{
    setObjectName(QStringLiteral("TfrmPrizeFilterListEdit"));
    setWindowTitle(QStringLiteral("设置名单筛选条件"));

    auto* explain =
        new QLabel(QStringLiteral("如果您需要为每个奖项分配不同的抽奖人员，您可以在抽奖名单中设置每个记录的“区号”"
                                  "(可以是任意数字)，然后在每个奖项中根据“区号”设置相应的筛选条件"
                                  "(例如：“区号 = 1, 3, 4”、“区号 > 3”、“区号 < 5”等)。"),
                   this);
    explain->setObjectName(QStringLiteral("lbExplain"));
    explain->setWordWrap(true);
    explain->setMinimumWidth(420);

    auto* sample = new QLabel(this);
    sample->setObjectName(QStringLiteral("imgSample"));
    // The sample picture is looked up by plain concatenation, so systemMediaPath must end with a
    // separator; a missing file leaves the label empty and the dialog still opens.
    const QPixmap picture(systemMediaPath + QStringLiteral("ZoneNoSample.png"));
    if (!picture.isNull()) {
        sample->setPixmap(picture);
    }
    sample->setAlignment(Qt::AlignCenter);

    auto* tip = new QGroupBox(QStringLiteral("提示："), this);
    auto* tipText = new QLabel(QStringLiteral("在“抽奖名单管理”中点击“设置区号”按钮可以批量设置区号"), tip);
    tipText->setWordWrap(true);
    auto* tipLayout = new QVBoxLayout(tip);
    tipLayout->addWidget(tipText);

    auto* group = new QGroupBox(QStringLiteral("定义当前奖项的抽奖名单筛选条件"), this);
    m_comp->setObjectName(QStringLiteral("cbComp"));
    // A combo index is the comparison number stored with the prize; index 0 takes no value,
    // indices 1 and 2 take comma lists, and 3 and above take no commas (see comparisonChanged).
    m_comp->addItems(PrizeEditRules::FilterComparisonItems());
    m_comp->setMinimumContentsLength(10);
    m_value->setObjectName(QStringLiteral("edValue"));
    m_value->setMinimumWidth(160);
    // Each key press in the value box goes through eventFilter first, which swallows characters
    // the current comparison does not accept.
    m_value->installEventFilter(this);
    m_note->setObjectName(QStringLiteral("lbNote"));
    m_filterText->setObjectName(QStringLiteral("lbFilter"));
    m_filterText->setStyleSheet(QStringLiteral("color: #8B0000;"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("筛选条件：  区号"), group), 0, 0);
    grid->addWidget(m_comp, 0, 1);
    grid->addWidget(m_value, 0, 2);
    grid->addWidget(m_note, 1, 1, 1, 2);
    grid->addWidget(m_filterText, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    m_ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    // OK runs the overridden accept, so CanClose's checks come before the dialog closes.
    connect(m_ok, &QPushButton::clicked, this, &TfrmPrizeFilterListEdit::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addWidget(sample);
    layout->addWidget(tip);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // A new comparison may clear the value and changes which boxes are enabled; typing only
    // refreshes the summary.
    connect(m_comp, &QComboBox::currentIndexChanged, this, [this]() { comparisonChanged(); });
    connect(m_value, &QLineEdit::textChanged, this, [this]() { refreshText(); });
    // Makes the enabled boxes and the summary match index 0 before any SetFilter.
    comparisonChanged();
}

void TfrmPrizeFilterListEdit::SetFilter(int comparison, const QString& value)
{
    // Stops currentIndexChanged from running comparisonChanged against the old text; it runs once
    // below, after the new value is in place.
    const QSignalBlocker block(m_comp);
    // Any index outside the combo's items falls back to 0, so a stored 9 with fewer items shows
    // index 0.
    m_comp->setCurrentIndex(comparison >= 0 && comparison < m_comp->count() ? comparison : 0);
    m_value->setText(value);
    // The index rules then apply to the given value: with index 0 it is cleared, and with index 3
    // or more a value such as "1,2" is cleared.
    comparisonChanged();
}

int TfrmPrizeFilterListEdit::FilterComp() const
{
    // currentIndex is -1 on an empty combo or with nothing selected; callers always get 0 or more.
    return qMax(0, m_comp->currentIndex());
}

QString TfrmPrizeFilterListEdit::FilterValue() const
{
    return m_value->text();
}

QString TfrmPrizeFilterListEdit::FilterText(const QString& defaultText) const
{
    return PrizeEditRules::FilterText(FilterComp(), FilterValue(), defaultText);
}

void TfrmPrizeFilterListEdit::comparisonChanged()
{
    const int index = FilterComp();
    if (index == 0) {
        m_value->clear();
    } else if (index >= 3 && m_value->text().contains(u',')) {
        m_value->clear();
    }
    // The comma hint is enabled only for the comparisons that take lists.
    m_note->setEnabled(index == 1 || index == 2);
    m_value->setEnabled(index > 0);
    refreshText();
}

void TfrmPrizeFilterListEdit::refreshText()
{
    m_filterText->setText(FilterText(kNoFilter));
}

void TfrmPrizeFilterListEdit::showEvent(QShowEvent* event)
{
    // Reapplied on every show so the enabled boxes and the summary match whatever was set since
    // the last show; focus then goes to the comparison.
    comparisonChanged();
    QDialog::showEvent(event);
    m_comp->setFocus();
}

bool TfrmPrizeFilterListEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the value box are filtered; everything else goes to the base class.
    if (watched == m_value && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Editing, navigation and dialog keys always pass, so the box stays editable and Enter or
        // Esc still reach the dialog.
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return false;
        default:
            break;
        }
        const QString text = key->text();
        // Only a single character that FilterCharAccepted allows for the current comparison
        // passes; keys with empty or longer text are swallowed by returning true.
        if (text.size() == 1 && PrizeEditRules::FilterCharAccepted(FilterComp(), text.at(0))) {
            return false;
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmPrizeFilterListEdit::CanClose()
{
    // CheckFilter gives one of three results; only fcOk lets the dialog close.
    switch (PrizeEditRules::CheckFilter(FilterComp(), FilterValue())) {
    case PrizeEditRules::TFilterCheck::fcOk:
        return true;
    case PrizeEditRules::TFilterCheck::fcIncomplete:
        m_messages.notice(QStringLiteral("当前定义的筛选条件不完整！"), this);
        // Resetting to index 0 runs comparisonChanged, which clears and disables the value box;
        // the dialog still stays open this time.
        m_comp->setCurrentIndex(0);
        return false;
    case PrizeEditRules::TFilterCheck::fcInvalid:
        m_messages.notice(QStringLiteral("当前定义的筛选数值无效！"), this);
        // Focus moves to the value box only when it can take it.
        if (m_value->isEnabled()) {
            m_value->setFocus();
        }
        return false;
    }
    // Reached only when CheckFilter returns none of the three handled results.
    return false;
}

void TfrmPrizeFilterListEdit::accept()
{
    if (CanClose()) {
        QDialog::accept();
    }
}

void TfrmPrizeFilterListEdit::reject()
{
    // The close box and Esc close as "确定(&O)" does: the dialog has no cancel.
    if (CanClose()) {
        // The result code is Accepted whichever way the dialog closes.
        QDialog::accept();
    }
}
