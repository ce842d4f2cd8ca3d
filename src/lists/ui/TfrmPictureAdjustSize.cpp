// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmPictureAdjustSize.h"

#include "core/ui/TDialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Every widget is owned by the dialog, and nothing resets its value after construction, so the
// defaults set here apply only to the first use.
TfrmPictureAdjustSize::TfrmPictureAdjustSize(QWidget* parent)
    : QDialog(parent)
    , m_all(new QRadioButton(QStringLiteral("调整名单中所有图片"), this))
    , m_single(new QRadioButton(QStringLiteral("调整当前选择的图片(单张)"), this))
    , m_pixels(new QRadioButton(QStringLiteral("调整图像大小为(像素)："), this))
    , m_percentMode(new QRadioButton(QStringLiteral("调整图像为原始图像百分比："), this))
    , m_width(new QSpinBox(this))
    , m_height(new QSpinBox(this))
    , m_keep(new QCheckBox(QStringLiteral("保持图像原始比例"), this))
    , m_percent(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("图像调整大小"));
    setObjectName(QStringLiteral("TfrmPictureAdjustSize"));
    // Two separate choices: which pictures, and how to size them.
    auto* scopeGroup = new QButtonGroup(this);
    // When the buttons are checked below, all four radio buttons still share the dialog as their
    // parent, so without these groups checking m_pixels would uncheck m_all.
    scopeGroup->addButton(m_all);
    scopeGroup->addButton(m_single);
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(m_pixels);
    modeGroup->addButton(m_percentMode);
    m_all->setChecked(true);
    m_pixels->setChecked(true);
    // Width and height run from 1 to 32767, so a target side is never zero; the defaults give a
    // 480×360 box.
    m_width->setRange(1, 32767);
    m_width->setValue(480);
    m_height->setRange(1, 32767);
    m_height->setValue(360);
    m_keep->setChecked(true);
    // Percent mode only allows 1 to 100, so it can shrink a picture or keep its size but never
    // enlarge it; 50 halves each side, turning 640×480 into 320×240.
    m_percent->setRange(1, 100);
    m_percent->setValue(50);
    m_percent->setSuffix(QStringLiteral(" %"));

    auto* scope = new QGroupBox(QStringLiteral("请选择所要调整图片："), this);
    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(m_all);
    scopeLayout->addWidget(m_single);

    auto* size = new QGroupBox(this);
    auto* grid = new QGridLayout(size);
    grid->addWidget(m_pixels, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("宽度："), size), 1, 0);
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("高度："), size), 1, 2);
    grid->addWidget(m_height, 1, 3);
    grid->addWidget(m_keep, 2, 0, 1, 4);
    grid->addWidget(m_percentMode, 3, 0, 1, 3);
    grid->addWidget(m_percent, 3, 3);
    // Enables the pixel fields only in pixel mode and the percent box only in percent mode.
    const auto follow = [this]() {
        const bool pixels = m_pixels->isChecked();
        m_width->setEnabled(pixels);
        m_height->setEnabled(pixels);
        m_keep->setEnabled(pixels);
        m_percent->setEnabled(!pixels);
    };
    // Listening to m_pixels alone is enough: in the exclusive mode group, checking m_percentMode
    // always unchecks m_pixels and fires this signal.
    connect(m_pixels, &QRadioButton::toggled, this, follow);
    // Called once now so the initial enabled states match the default pixel mode before any toggle
    // happens.
    follow();

    auto* warning =
        new QLabel(QStringLiteral("提示：调整图像大小前请先备份图片文件，调整后会改变原始图像分辨率。"), this);
    warning->setStyleSheet(QStringLiteral("color: red;"));
    warning->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scope);
    layout->addWidget(size);
    layout->addWidget(warning);
    layout->addWidget(TDialogParts::MakeOkCancelBox(this).box);
}

// Each getter reads its widget live, so the values mean the user's choice only once exec() has
// returned.
bool TfrmPictureAdjustSize::allPictures() const
{
    return m_all->isChecked();
}

bool TfrmPictureAdjustSize::percentMode() const
{
    return m_percentMode->isChecked();
}

int TfrmPictureAdjustSize::boxWidth() const
{
    return m_width->value();
}

int TfrmPictureAdjustSize::boxHeight() const
{
    return m_height->value();
}

// Reports the box even while it is disabled in percent mode, so the value matters only when
// percentMode() is false.
bool TfrmPictureAdjustSize::keepAspect() const
{
    return m_keep->isChecked();
}

int TfrmPictureAdjustSize::percent() const
{
    return m_percent->value();
}
