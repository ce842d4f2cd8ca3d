// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TfrmSceneOptionSetup.h"

#include "core/settings/TSystemSettings.h"
#include "core/ui/TDialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

// Hides scene elements and chooses text formats, kept in two strings of TSystemSettings. LoadFrom
// reads each hide flag and each format choice through the settings' accessors. StoreInto writes
// HideSceneObjects as one '1' or '0' per check box. It writes SceneTextOption as the title format
// index and the prize format index, each a hexadecimal digit, followed by '1' or '0' for the
// replace-words box. The order of the check boxes, named from cbHide1 on, is their order in the
// stored string.
TfrmSceneOptionSetup::TfrmSceneOptionSetup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSceneOptionSetup"));
    setWindowTitle(QStringLiteral("界面选项"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The caption order is the order of the hide flags, element 1 first.
    static const char16_t* const kCaptions[kElementCount] = {
        u"隐藏“抽奖窗体”",
        u"隐藏“奖品名称”",
        u"隐藏“奖品图片”",
        u"隐藏“抽奖标题文字”(“正在抽取三等奖”)",
        u"隐藏“抽奖提示文字”(“三等奖名额10名 已抽取5名 还剩5名)",
        u"隐藏“操作提示文字”(“本轮将抽取5个中奖名额,请按......”)",
        u"隐藏“抽奖按钮”(可使用空格键或其它快捷键代替操作)",
    };
    auto* hidden = new QGroupBox(QStringLiteral("隐藏界面元件"), this);
    auto* hiddenLayout = new QVBoxLayout(hidden);
    for (int i = 0; i < kElementCount; ++i) {
        m_elements[i] = new QCheckBox(QString::fromUtf16(kCaptions[i]), hidden);
        m_elements[i]->setObjectName(QStringLiteral("cbHide%1").arg(i + 1));
        hiddenLayout->addWidget(m_elements[i]);
    }

    auto* texts = new QGroupBox(QStringLiteral("文字格式"), this);
    auto* form = new QFormLayout(texts);
    m_titleFormat = new QComboBox(texts);
    m_titleFormat->setObjectName(QStringLiteral("cbTitleFormat"));
    m_titleFormat->addItems({QStringLiteral("正在抽取+[奖项名称]+(1/3)"), QStringLiteral("正在抽取+[奖项名称]"),
                             QStringLiteral("[奖项名称]+(1/3)"), QStringLiteral("[奖项名称]")});
    m_prizeFormat = new QComboBox(texts);
    m_prizeFormat->setObjectName(QStringLiteral("cbPrizeFormat"));
    m_prizeFormat->addItems({QStringLiteral("奖品：+[奖品名称]"), QStringLiteral("[奖品名称]")});
    m_replaceWords =
        new QCheckBox(QStringLiteral("替换掉界面中所有与“抽奖”相关的文字内容（适用于摇号/选号场合）。"), texts);
    m_replaceWords->setObjectName(QStringLiteral("cbReplaceWords"));
    form->addRow(QStringLiteral("抽奖标题显示格式："), m_titleFormat);
    form->addRow(QStringLiteral("奖品名称显示格式："), m_prizeFormat);
    form->addRow(m_replaceWords);

    const TDialogParts::TOkCancelBox buttons = TDialogParts::MakeOkCancelBox(this);
    buttons.ok->setObjectName(QStringLiteral("btOk"));
    buttons.cancel->setObjectName(QStringLiteral("btCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hidden);
    layout->addWidget(texts);
    layout->addWidget(buttons.box);
}

void TfrmSceneOptionSetup::LoadFrom(const TSystemSettings& settings)
{
    for (int i = 0; i < kElementCount; ++i) {
        // The accessor counts elements from 1, so box 0 reads element 1.
        m_elements[i]->setChecked(settings.SceneObjectHidden(i + 1));
    }
    // A position that is not a hexadecimal digit shows as the first choice.
    m_titleFormat->setCurrentIndex(
        qBound(0, settings.SceneTextOptionAt(TSystemSettings::stoTitleFormat).value_or(0), m_titleFormat->count() - 1));
    m_prizeFormat->setCurrentIndex(qBound(
        0, settings.SceneTextOptionAt(TSystemSettings::stoPrizeNameFormat).value_or(0), m_prizeFormat->count() - 1));
    m_replaceWords->setChecked(settings.NeutralWording());
}

void TfrmSceneOptionSetup::StoreInto(TSystemSettings& settings) const
{
    QString hidden;
    for (int i = 0; i < kElementCount; ++i) {
        // One character per box, first box first: only the first of three boxes checked would give
        // "100".
        hidden += m_elements[i]->isChecked() ? u'1' : u'0';
    }
    settings.HideSceneObjects = hidden;
    // Title format 2, prize format 0 and replace words checked give "201"; each index fits one
    // hexadecimal digit because the boxes hold four and two items.
    settings.SceneTextOption = QString::number(m_titleFormat->currentIndex(), 16)
        + QString::number(m_prizeFormat->currentIndex(), 16) + (m_replaceWords->isChecked() ? u'1' : u'0');
}
