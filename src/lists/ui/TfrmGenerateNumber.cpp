// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmGenerateNumber.h"

#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "core/ui/TWaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds the form once and wires every edit but the exclusion field to the preview; the dialog is
// reused by its owner, so the fields keep what was typed last time.
TfrmGenerateNumber::TfrmGenerateNumber(const TLotteryDatabase& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_start(new QSpinBox(this))
    , m_end(new QSpinBox(this))
    , m_fixed(new QCheckBox(QStringLiteral("显示固定位数(不足补0，如：000008)   "), this))
    , m_digits(new QSpinBox(this))
    , m_prefix(new QLineEdit(this))
    , m_suffix(new QLineEdit(this))
    , m_excluded(new QLineEdit(this))
    , m_preview(new QLabel(this))
    , m_progress(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("自动生成号码"));
    setObjectName(QStringLiteral("TfrmGenerateNumber"));
    m_start->setObjectName(QStringLiteral("spnStart"));
    m_end->setObjectName(QStringLiteral("spnEnd"));
    m_digits->setObjectName(QStringLiteral("spnDigits"));
    m_excluded->setObjectName(QStringLiteral("edtExcluded"));
    // Both ends share the same bound, so a run can never ask for a number the generator does not
    // allow.
    m_start->setRange(0, int(TNumberRun::kMaxNumber));
    m_end->setRange(0, int(TNumberRun::kMaxNumber));
    m_start->setValue(1);
    m_end->setValue(1);
    m_digits->setRange(0, 50);
    // Fixed digits starts checked, and the digit count starts at 0; the first change to the end
    // value or the check box raises it.
    m_fixed->setChecked(true);
    // Key presses in the exclusion field go through eventFilter before the line edit sees them.
    m_excluded->installEventFilter(this);

    auto* group = new QGroupBox(QStringLiteral("参数设置"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("起始数字："), group), 0, 0);
    grid->addWidget(m_start, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("结束数字："), group), 0, 2);
    grid->addWidget(m_end, 0, 3);
    grid->addWidget(m_fixed, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("固定位数： "), group), 1, 2);
    grid->addWidget(m_digits, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("前缀(可选)："), group), 2, 0);
    grid->addWidget(m_prefix, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("后缀(可选)："), group), 2, 2);
    grid->addWidget(m_suffix, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("排除尾号(“4,7”表示去除尾号是4和7的数字)："), group), 3, 0, 1, 3);
    grid->addWidget(m_excluded, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("生成数据："), group), 4, 0);
    grid->addWidget(m_preview, 4, 1, 1, 3);

    const TDialogParts::TOkCancelBox buttons = TDialogParts::MakeOkCancelBox(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_progress);
    layout->addWidget(buttons.box);
    m_progress->setTextVisible(false);

    // Turning fixed digits on enables the count and raises it to the end number's width; turning
    // it off only disables the count, and its value stays for next time.
    connect(m_fixed, &QCheckBox::toggled, this, [this](bool on) {
        m_digits->setEnabled(on);
        raiseDigits();
        updatePreview();
    });
    // A wider end number widens the digits first, so the preview never shows a number cut below
    // its width: end 12345 with 3 digits raises them to 5.
    connect(m_end, &QSpinBox::valueChanged, this, [this]() {
        raiseDigits();
        updatePreview();
    });
    // These only redraw the preview; the exclusion text is not shown there and is read only when
    // run() builds the run.
    connect(m_start, &QSpinBox::valueChanged, this, &TfrmGenerateNumber::updatePreview);
    connect(m_digits, &QSpinBox::valueChanged, this, &TfrmGenerateNumber::updatePreview);
    connect(m_prefix, &QLineEdit::textChanged, this, &TfrmGenerateNumber::updatePreview);
    connect(m_suffix, &QLineEdit::textChanged, this, &TfrmGenerateNumber::updatePreview);
    // No signal has fired yet, so the preview is filled once by hand.
    updatePreview();
}

// Takes a snapshot of the fields; the exclusion text is trimmed and loses one trailing comma, so "
// 4,7, " becomes "4,7", while "4,7,," keeps one comma.
TNumberRun TfrmGenerateNumber::run() const
{
    TNumberRun r;
    r.start = m_start->value();
    r.end = m_end->value();
    r.fixedDigits = m_fixed->isChecked();
    r.digits = m_digits->value();
    r.prefix = m_prefix->text();
    r.suffix = m_suffix->text();
    r.excluded = m_excluded->text().trimmed();
    if (r.excluded.endsWith(u',')) {
        r.excluded.chop(1);
    }
    return r;
}

// Only ever raises the count, never lowers it; the width is the decimal length of the end value,
// so end 999 needs 3 and end 1000 needs 4.
void TfrmGenerateNumber::raiseDigits()
{
    if (!m_fixed->isChecked()) {
        return;
    }
    const int length = int(QString::number(m_end->value()).size());
    if (m_digits->value() < length) {
        m_digits->setValue(length);
    }
}

void TfrmGenerateNumber::updatePreview()
{
    // A spin box with its text cleared still holds a value, so the preview is emptied instead of
    // showing a number the operator no longer sees.
    if (m_start->text().isEmpty() || m_end->text().isEmpty()) {
        m_preview->clear();
        return;
    }
    const TNumberRun r = run();
    m_preview->setText(r.format(r.start) + QStringLiteral(" - ") + r.format(r.end));
}

// Returning true swallows the key press; every key in other widgets, and every non-key event, goes
// to the base filter.
bool TfrmGenerateNumber::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_excluded && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Editing keys pass; typed characters are judged one by one.
        if (key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
            return false;
        }
        // When the whole non-empty text is selected, a typed character replaces it, so the check
        // must judge the key as the start of new text.
        const bool all = !m_excluded->text().isEmpty() && m_excluded->selectedText() == m_excluded->text();
        for (const QChar c : key->text()) {
            // Each character of the key's text is judged against the text as it stands; one
            // refused character drops the whole key press.
            if (!NumberGenerator::acceptsExcludedKey(m_excluded->text(), all, c)) {
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Resets what a finished or failed run left behind, so added() after exec counts only what this
// showing appended.
void TfrmGenerateNumber::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    m_progress->setValue(0);
    m_added = 0;
}

// Cancel, Escape and the close button all come here; during a run they only raise the flag the
// progress callback returns.
void TfrmGenerateNumber::reject()
{
    if (m_running) {
        // Cancel during a run stops it; what was appended stays.
        m_stop = true;
        return;
    }
    QDialog::reject();
}

// The progress callback pumps events, so a second OK or Enter can arrive during a run; m_running
// turns it away.
void TfrmGenerateNumber::accept()
{
    if (m_running) {
        return;
    }
    const TNumberRun r = run();
    const QString invalid = r.validate();
    if (!invalid.isEmpty()) {
        TSharedDialogs::ShowMsg(invalid, QMessageBox::Warning, this);
        return;
    }
    m_ok->setEnabled(false);
    m_running = true;
    m_stop = false;
    TWaitCursor wait;
    // The bar counts in steps so its range fits an int: end 5,000,000 gives a step of 50,000 and a
    // range of start/50,000 to 100; an end below 200 gives a step of 1.
    const qint64 step = qMax<qint64>(1, r.end / 100);
    m_progress->setRange(int(r.start / step), int(r.end / step));
    m_progress->setValue(int(r.start / step));
    QElapsedTimer pump;
    pump.start();
    TDbError error;
    const bool ok = NumberGenerator::generate(m_db, m_groupId, r, &m_added, &error, [&](qint64 n) {
        // The bar moves only on multiples of the step, so a long run sets it at most about a
        // hundred times.
        if (n % step == 0) {
            m_progress->setValue(int(n / step));
        }
        // Events are pumped at most every 50 ms, which keeps the run from spending its time
        // repainting.
        if (pump.elapsed() > 50) {
            // Keeps the window painted and the Cancel button live.
            QApplication::processEvents();
            pump.restart();
        }
        // Returning false asks the generator to stop; the numbers already appended are kept and
        // counted in m_added.
        return !m_stop;
    });
    // The wait cursor is given back before any message box, so the operator is not shown a busy
    // cursor over a question.
    wait.release();
    m_running = false;
    if (!ok) {
        TSharedDialogs::ShowMsg(error.message, QMessageBox::Warning, this);
        // Only closing is left; the next show enables both buttons again.
        m_cancel->setEnabled(true);
        return;
    }
    // Closes with Accepted; the caller reads added() to decide whether to reload.
    QDialog::accept();
}
