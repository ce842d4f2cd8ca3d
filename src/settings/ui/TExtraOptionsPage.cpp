// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TExtraOptionsPage.h"

#include "core/settings/TSystemSettings.h"
#include "core/ui/TSharedDialogs.h"
#include "settings/ui/TOptionsControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace OptionsControls;

// Stacks four groups with a stretch below them. The toggles of the three automatic switches are
// connected to updateAutoGroups, but the constructor does not call it; load does.
TExtraOptionsPage::TExtraOptionsPage(const TOptionsPrompts& prompts, QWidget* parent)
    : QWidget(parent)
    , m_prompts(prompts)
{
    auto* layout = new QVBoxLayout(this);
    // The list is shared by print and export. Its index (0..2) is the stored AutoPrintMode or
    // AutoExportMode, and load clamps both to 2.
    const QStringList when = {QStringLiteral("每轮抽奖后"), QStringLiteral("每个奖项抽完后"),
                              QStringLiteral("全部奖项抽完后")};

    auto* print = new QGroupBox(QStringLiteral("打印"), this);
    auto* pform = new QFormLayout(print);
    m_autoPrint = check(QStringLiteral("抽奖时自动打印中奖名单"), QStringLiteral("cbAutoPrint"), print);
    m_printMode = combo(when, QStringLiteral("cbPrintMode"), print);
    m_printCopies = spin(1, 1000, QStringLiteral("sePrintCopies"), print);
    pform->addRow(m_autoPrint);
    pform->addRow(QStringLiteral("名单打印方式："), m_printMode);
    pform->addRow(QStringLiteral("打印份数："), m_printCopies);

    auto* exportGroup = new QGroupBox(QStringLiteral("导出"), this);
    auto* eform = new QFormLayout(exportGroup);
    m_autoExport = check(QStringLiteral("抽奖时自动导出中奖名单"), QStringLiteral("cbAutoExport"), exportGroup);
    m_exportMode = combo(when, QStringLiteral("cbExportMode"), exportGroup);
    m_exportPath = new QLineEdit(exportGroup);
    m_exportPath->setObjectName(QStringLiteral("edExportPath"));
    m_btBrowse = button(QStringLiteral("浏览.."), QStringLiteral("btBrowse"), exportGroup);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_exportPath, 1);
    pathRow->addWidget(m_btBrowse);
    eform->addRow(m_autoExport);
    eform->addRow(QStringLiteral("名单导出方式："), m_exportMode);
    eform->addRow(QStringLiteral("设置导出文件保存位置："), pathRow);

    auto* stop = new QGroupBox(QStringLiteral("自动停止"), this);
    auto* sform = new QFormLayout(stop);
    m_autoStop = check(QStringLiteral("开始抽奖后自动停止滚动"), QStringLiteral("cbAutoStop"), stop);
    m_autoStopTime = new QTimeEdit(stop);
    m_autoStopTime->setObjectName(QStringLiteral("teAutoStop"));
    // The delay is held as a QTime, so it can reach at most 23:59:59.
    m_autoStopTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    sform->addRow(m_autoStop);
    sform->addRow(QStringLiteral("延时时间："), m_autoStopTime);

    auto* rounds = new QGroupBox(QStringLiteral("抽奖节奏"), this);
    auto* rgrid = new QGridLayout(rounds);
    m_notContinue =
        check(QStringLiteral("停止滚动后直接进入下一轮抽奖(不显示“继续”)"), QStringLiteral("cbNotContinue"), rounds);
    // Both intervals are seconds, 0..1000, as the labels around them read.
    m_stopMin = spin(0, 1000, QStringLiteral("seStopMin"), rounds);
    m_continueMin = spin(0, 1000, QStringLiteral("seContinueMin"), rounds);
    rgrid->addWidget(m_notContinue, 0, 0, 1, 3);
    rgrid->addWidget(new QLabel(QStringLiteral("开始滚动后"), rounds), 1, 0);
    rgrid->addWidget(m_stopMin, 1, 1);
    rgrid->addWidget(new QLabel(QStringLiteral("秒内禁止停止"), rounds), 1, 2);
    rgrid->addWidget(new QLabel(QStringLiteral("停止滚动后"), rounds), 2, 0);
    rgrid->addWidget(m_continueMin, 2, 1);
    rgrid->addWidget(new QLabel(QStringLiteral("秒内禁止继续抽奖"), rounds), 2, 2);
    rgrid->setColumnStretch(3, 1);

    layout->addWidget(print);
    layout->addWidget(exportGroup);
    layout->addWidget(stop);
    layout->addWidget(rounds);
    layout->addStretch(1);

    for (QCheckBox* box : {m_autoPrint, m_autoExport, m_autoStop}) {
        connect(box, &QCheckBox::toggled, this, &TExtraOptionsPage::updateAutoGroups);
    }
    // The current text is the chooser's starting folder. The field changes only when BrowseFolder
    // returns true.
    connect(m_btBrowse, &QPushButton::clicked, this, [this]() {
        QString folder = m_exportPath->text();
        if (TSharedDialogs::BrowseFolder(QStringLiteral("请选择文件夹"), folder, window())) {
            m_exportPath->setText(folder);
        }
    });
    // A blank field is first replaced by the default path. The folder check then runs only while
    // export is enabled. A missing folder brings a message and keeps the focus in the field, but
    // the text is left as typed.
    connect(m_exportPath, &QLineEdit::editingFinished, this, [this]() {
        if (m_exportPath->text().trimmed().isEmpty()) {
            m_exportPath->setText(TSystemSettings::DefaultAutoExportPath());
        }
        if (m_exportPath->isEnabled() && !QFileInfo(m_exportPath->text()).isDir()) {
            m_prompts.show(QStringLiteral("文件夹 ") + quoted(m_exportPath->text()) + QStringLiteral(" 不存在！"));
            m_exportPath->setFocus();
        }
    });
}

// updateAutoGroups is called explicitly because toggled fires only when a check state changes. A
// box that already had the loaded state would otherwise leave its group's enabled state stale.
void TExtraOptionsPage::load(const TSystemSettings& s)
{
    m_autoPrint->setChecked(s.AutoPrintEnabled);
    // Clamping maps an out-of-range stored mode to the last choice: AutoPrintMode 7 selects index
    // 2 (全部奖项抽完后).
    m_printMode->setCurrentIndex(qMin(int(s.AutoPrintMode), 2));
    m_printCopies->setValue(s.AutoPrintCopies);
    m_autoExport->setChecked(s.AutoExportEnabled);
    m_exportMode->setCurrentIndex(qMin(int(s.AutoExportMode), 2));
    m_exportPath->setText(s.AutoExportPath);
    m_autoStop->setChecked(s.AutoStopEnabled);
    m_autoStopTime->setTime(s.AutoStopTime);
    m_notContinue->setChecked(s.NotContinueState);
    m_stopMin->setValue(s.StopMinInterva);
    m_continueMin->setValue(s.ContinueMinInterval);
    updateAutoGroups();
}

// A path of only spaces is stored as the default path. Any other text is stored untrimmed, so "
// D:/x " keeps its spaces.
void TExtraOptionsPage::store(TSystemSettings& s) const
{
    s.AutoPrintEnabled = m_autoPrint->isChecked();
    s.AutoPrintMode = quint8(m_printMode->currentIndex());
    s.AutoPrintCopies = m_printCopies->value();
    s.AutoExportEnabled = m_autoExport->isChecked();
    s.AutoExportMode = quint8(m_exportMode->currentIndex());
    s.AutoExportPath =
        m_exportPath->text().trimmed().isEmpty() ? TSystemSettings::DefaultAutoExportPath() : m_exportPath->text();
    s.AutoStopEnabled = m_autoStop->isChecked();
    s.AutoStopTime = m_autoStopTime->time();
    s.NotContinueState = m_notContinue->isChecked();
    s.StopMinInterva = m_stopMin->value();
    s.ContinueMinInterval = m_continueMin->value();
}

// The pace controls (m_notContinue, m_stopMin, m_continueMin) are never disabled here; only the
// three automatic groups follow their switches.
void TExtraOptionsPage::updateAutoGroups()
{
    const bool print = m_autoPrint->isChecked();
    m_printMode->setEnabled(print);
    m_printCopies->setEnabled(print);
    const bool exporting = m_autoExport->isChecked();
    m_exportMode->setEnabled(exporting);
    m_exportPath->setEnabled(exporting);
    m_btBrowse->setEnabled(exporting);
    m_autoStopTime->setEnabled(m_autoStop->isChecked());
}
