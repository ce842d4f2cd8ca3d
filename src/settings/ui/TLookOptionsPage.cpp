// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TLookOptionsPage.h"

#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"
#include "core/ui/TSharedDialogs.h"
#include "settings/ui/IOptionsHost.h"
#include "settings/ui/TOptionsControls.h"
#include "settings/ui/TTemplateManager.h"
#include "settings/ui/TfrmSceneOptionSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace OptionsControls;

// Builds the appearance group on the left and the scene group on the right, creates the template
// manager, then wires the controls. The skin, hue, picture-mode, title and hidden-element handlers
// write straight into m_data.settings() and push the change to the host at once. Each of these
// handlers checks m_loading first, so the values load() puts into the controls are not written
// back.
TLookOptionsPage::TLookOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                                   TfrmSceneOptionSetup* sceneOptions, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_services(services)
    , m_prompts(prompts)
    , m_sceneOptions(sceneOptions)
{
    auto* grid = new QGridLayout(this);

    auto* look = new QGroupBox(QStringLiteral("外观"), this);
    auto* form = new QFormLayout(look);
    m_skin = combo({}, QStringLiteral("cbThemeSkin"), look);
    m_hue = new QSlider(Qt::Horizontal, look);
    m_hue->setObjectName(QStringLiteral("tbSkinHue"));
    // The slider value is stored unchanged as ThemeSkinHue, so the stored hue always lies between
    // -128 and 128.
    m_hue->setRange(-128, 128);
    m_background = combo({}, QStringLiteral("cbBackground"), look);
    auto* pickBack = button(QStringLiteral("自定背景图片"), QStringLiteral("btPickBackground"), look);
    auto* backRow = new QHBoxLayout;
    backRow->addWidget(m_background, 1);
    backRow->addWidget(pickBack);
    // The item order is the stored value: BackPictureMode 0 to 3 is the combo index, and load()
    // clamps anything larger to 3.
    m_pictureMode = combo({QStringLiteral("拉伸图像"), QStringLiteral("实际大小"), QStringLiteral("适合宽度"),
                           QStringLiteral("适合高度")},
                          QStringLiteral("cbPictureMode"), look);
    m_mainTitle = new QLineEdit(look);
    m_mainTitle->setObjectName(QStringLiteral("edMainTitle"));
    m_subTitle = new QLineEdit(look);
    m_subTitle->setObjectName(QStringLiteral("edSubTitle"));
    // HideTaskBar is the index of these three items, and load() clamps anything larger to 2.
    m_hideTaskBar = combo({QStringLiteral("不隐藏任务栏"), QStringLiteral("自动隐藏(鼠标移入显示)"),
                           QStringLiteral("快捷键F1切换显示/隐藏")},
                          QStringLiteral("cbHideTaskBar"), look);
    m_expandMonitor = check(QStringLiteral("在扩展显示器中分屏显示抽奖界面"), QStringLiteral("cbExpandMonitor"), look);
    auto* hideElements = button(QStringLiteral("隐藏界面元件"), QStringLiteral("btHideElements"), look);
    form->addRow(QStringLiteral("外观主题："), m_skin);
    form->addRow(QStringLiteral("颜色："), m_hue);
    form->addRow(QStringLiteral("背景图片："), backRow);
    form->addRow(QStringLiteral("图片缩放："), m_pictureMode);
    form->addRow(QStringLiteral("主标题："), m_mainTitle);
    form->addRow(QStringLiteral("副标题："), m_subTitle);
    form->addRow(QStringLiteral("隐藏任务栏："), m_hideTaskBar);
    form->addRow(m_expandMonitor);
    form->addRow(hideElements);

    auto* scene = new QGroupBox(QStringLiteral("场景"), this);
    auto* sceneLayout = new QVBoxLayout(scene);
    auto* templRow = new QHBoxLayout;
    m_template = combo({}, QStringLiteral("cbTemplate"), scene);
    templRow->addWidget(new QLabel(QStringLiteral("选择场景模板："), scene));
    templRow->addWidget(m_template, 1);
    auto* templButtons = new QHBoxLayout;
    m_btEditTemplate = button(QStringLiteral("编辑模板(&E)"), QStringLiteral("btEditTemplate"), scene);
    auto* newTemplate = button(QStringLiteral("新建模板"), QStringLiteral("btNewTemplate"), scene);
    auto* manage = button(QStringLiteral("模板管理"), QStringLiteral("btManageTemplates"), scene);
    templButtons->addWidget(m_btEditTemplate);
    templButtons->addWidget(newTemplate);
    templButtons->addWidget(manage);
    templButtons->addStretch(1);
    m_scenePreview = new QLabel(scene);
    m_scenePreview->setObjectName(QStringLiteral("imgScenePreview"));
    m_scenePreview->setMinimumSize(320, 200);
    m_scenePreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scenePreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sceneLayout->addLayout(templRow);
    sceneLayout->addLayout(templButtons);
    sceneLayout->addWidget(m_scenePreview, 1);

    // The manager is handed the template combo, the edit button and the background combo, plus a
    // callback that redraws the preview. It must exist before the connections below and before any
    // redraw, because both call m_templates without a null check.
    m_templates = new TTemplateManager(
        m_data, m_services, m_prompts, m_template, m_btEditTemplate, m_background, [this]() { redrawScenePreview(); },
        this);

    grid->addWidget(look, 0, 0);
    grid->addWidget(scene, 0, 1);
    // Only column 1 stretches, so extra width goes to the scene preview and not to the form.
    grid->setColumnStretch(1, 1);

    // An index of -1 (an emptied combo) is skipped, so the quint8 cast never turns -1 into 255.
    connect(m_skin, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0) {
            m_data.settings().ThemeSkin = quint8(index);
            if (m_services.host) {
                m_services.host->ApplySkin();
            }
        }
    });
    // Each slider step re-applies the skin live. The scene preview is redrawn only when the slider
    // is released, through the next connection.
    connect(m_hue, &QSlider::valueChanged, this, [this](int value) {
        if (!m_loading) {
            m_data.settings().ThemeSkinHue = value;
            if (m_services.host) {
                m_services.host->ApplySkin();
            }
        }
    });
    connect(m_hue, &QSlider::sliderReleased, this, &TLookOptionsPage::redrawScenePreview);
    // The chosen background is not written to the settings here; it only changes the preview and
    // reaches the settings in store(). No m_loading check is needed because redrawScenePreview
    // checks it itself.
    connect(m_background, &QComboBox::currentIndexChanged, this, &TLookOptionsPage::redrawScenePreview);
    connect(pickBack, &QPushButton::clicked, this, [this]() {
        // The preview is redrawn only when the picker reports that it put a picture into the
        // combo.
        if (TSharedDialogs::PickPictureInto(m_background, m_data.paths().MediaPath, window())) {
            redrawScenePreview();
        }
    });
    connect(m_pictureMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0) {
            m_data.settings().BackPictureMode = quint8(index);
            // The main window's scene is reloaded before the preview is redrawn.
            reloadMainScene();
            redrawScenePreview();
        }
    });
    for (QLineEdit* edit : {m_mainTitle, m_subTitle}) {
        // One handler serves both edits and compares both texts with the settings. editingFinished
        // also fires when focus simply leaves the edit; in that case nothing differs, so nothing
        // is reloaded.
        connect(edit, &QLineEdit::editingFinished, this, [this]() {
            if (m_loading) {
                return;
            }
            TSystemSettings& s = m_data.settings();
            if (s.MainTitle != m_mainTitle->text() || s.SubTitle != m_subTitle->text()) {
                s.MainTitle = m_mainTitle->text();
                s.SubTitle = m_subTitle->text();
                reloadMainScene();
                redrawScenePreview();
            }
        });
    }
    connect(hideElements, &QPushButton::clicked, this, [this]() {
        // The dialog is refilled from the current settings each time it opens. On Cancel nothing
        // is stored and the scene is left as it was.
        m_sceneOptions->LoadFrom(m_data.settings());
        if (m_sceneOptions->exec() == QDialog::Accepted) {
            m_sceneOptions->StoreInto(m_data.settings());
            reloadMainScene();
            redrawScenePreview();
        }
    });
    connect(m_template, &QComboBox::currentIndexChanged, this, [this]() {
        // updateActions runs even while loading or filling, so the template actions always match
        // the current selection. Only the redraw is held back in those states.
        m_templates->updateActions();
        if (!m_loading && !m_templates->filling()) {
            redrawScenePreview();
        }
    });
    connect(newTemplate, &QPushButton::clicked, m_templates, &TTemplateManager::NewTemplate);
    connect(manage, &QPushButton::clicked, this, [this, manage]() {
        m_templates->updateActions();
        // The actions are refreshed first, then the menu pops up at the button's lower-left
        // corner.
        m_templates->menu()->exec(manage->mapToGlobal(QPoint(0, manage->height())));
    });
}

void TLookOptionsPage::load(const TSystemSettings& s)
{
    // The combos are cleared and refilled while m_loading is set, so their change signals neither
    // write settings nor redraw. The lists are filled before any item is selected. load() itself
    // does not redraw the preview.
    m_loading = true;
    const TAppPaths& p = m_data.paths();
    m_skin->clear();
    for (const TThemeSkin& skin : m_data.ThemeSkins()) {
        m_skin->addItem(skin.Name);
    }
    m_background->clear();
    m_background->addItems(TfrmPublic::ListFolderFiles(p.MediaPath, 0));
    m_templates->fill(s.SceneTemplate);

    // An index the skin list cannot hold falls back to 0. For example, ThemeSkin 5 with three
    // skins selects the first skin.
    m_skin->setCurrentIndex(s.ThemeSkin < m_skin->count() ? int(s.ThemeSkin) : 0);
    m_hue->setValue(s.ThemeSkinHue);
    TSharedDialogs::SelectComboItem(m_background, s.BackgroundPicture);
    // Out-of-range modes are clamped. For example, a stored 7 selects index 3, "适合高度".
    m_pictureMode->setCurrentIndex(qMin(int(s.BackPictureMode), 3));
    m_mainTitle->setText(s.MainTitle);
    m_subTitle->setText(s.SubTitle);
    m_hideTaskBar->setCurrentIndex(qMin(int(s.HideTaskBar), 2));
    // With a single screen the box is disabled, but it still shows the stored state. store()
    // writes false whenever the box is disabled.
    m_expandMonitor->setEnabled(m_prompts.screenCount() > 1);
    m_expandMonitor->setChecked(s.ExpandMonitor);
    m_expandMonitor->setToolTip(m_expandMonitor->isEnabled() ? QString()
                                                             : QStringLiteral("只有一个显示器，不能分屏显示"));
    m_loading = false;
}

void TLookOptionsPage::store(TSystemSettings& s) const
{
    // qMax turns the -1 of an empty skin list into 0.
    s.ThemeSkin = quint8(qMax(0, m_skin->currentIndex()));
    s.ThemeSkinHue = m_hue->value();
    s.BackgroundPicture = m_background->currentText();
    s.BackPictureMode = quint8(m_pictureMode->currentIndex());
    s.MainTitle = m_mainTitle->text();
    s.SubTitle = m_subTitle->text();
    s.HideTaskBar = quint8(m_hideTaskBar->currentIndex());
    // A box that is checked but disabled is stored as false.
    s.ExpandMonitor = m_expandMonitor->isEnabled() && m_expandMonitor->isChecked();
    s.SceneTemplate = m_templates->current();
}

void TLookOptionsPage::reloadMainScene()
{
    // Without a host this does nothing, and only the preview reflects the change.
    if (m_services.host) {
        m_services.host->ReloadScene();
    }
}

void TLookOptionsPage::redrawScenePreview()
{
    // Redraws are suppressed while load() runs or while the template manager refills its combo.
    // They resume with the next change.
    if (m_loading || m_templates->filling()) {
        return;
    }
    QString failure;
    // Without a scene the last picture stays.
    const QPixmap shot = m_services.scenePainter
        ? m_services.scenePainter(m_templates->current(), m_background->currentText(), &failure)
        : QPixmap();
    if (!shot.isNull()) {
        m_sceneShot = shot;
    }
    // The text is shown only when no scene has ever been drawn. After a failed redraw, an earlier
    // shot is shown instead.
    if (m_sceneShot.isNull()) {
        m_scenePreview->setText(QStringLiteral("无法生成场景预览"));
        return;
    }
    showScenePreview();
    // The failure text becomes the tooltip even when an older shot is shown, and an empty failure
    // clears the tooltip.
    m_scenePreview->setToolTip(failure);
}

// Rescales the kept shot without drawing the scene again. It does nothing until a shot exists.
void TLookOptionsPage::showScenePreview()
{
    if (m_sceneShot.isNull()) {
        return;
    }
    m_scenePreview->setPixmap(
        m_sceneShot.scaled(m_scenePreview->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
