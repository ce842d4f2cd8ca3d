// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TWinnerOptionsPage.h"

#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"
#include "render/EffectText.h"
#include "settings/TWinnerPresets.h"
#include "settings/ui/TOptionsControls.h"
#include "settings/ui/TOptionsFontRow.h"
#include "settings/ui/TfrmWinnerOptionSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace OptionsControls;

// Builds the winner-look page and keeps its controls, the settings and a live preview in step.
// load and store move values between the controls and TSystemSettings. The font rows, colour
// buttons, spin boxes, the three style boxes and the numbering box all call redrawWinnerPreview;
// m_loading mutes it while load or showPreset fill many controls at once, so showPreset paints a
// single time at the end. Presets come from WinnerPresets: picking an item above 0 in the preset
// box applies that style, and the restore button rebuilds the style from the saved settings. The
// preview copies the saved settings and lets m_looks overwrite them with every page's current
// controls. It then paints them through the services' winner-list painter over the scene shot.
TWinnerOptionsPage::TWinnerOptionsPage(TfrmPublic& data, const TOptionsServices& services,
                                       TfrmWinnerOptionSetup* winnerOptions, const QPixmap& sceneShot,
                                       std::function<void(TSystemSettings&)> looks, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_services(services)
    , m_winnerOptions(winnerOptions)
    , m_sceneShot(sceneShot)
    , m_looks(std::move(looks))
{
    auto* grid = new QGridLayout(this);

    auto* title = new QGroupBox(QStringLiteral("标题"), this);
    auto* tform = new QFormLayout(title);
    m_titleFont = new TOptionsFontRow(kTitleFont, false, services.effectEditor, this);
    tform->addRow(m_titleFont);
    m_titleBack1 = button(QString(), QStringLiteral("btTitleColour1"), title);
    m_titleBack2 = button(QString(), QStringLiteral("btTitleColour2"), title);
    // Opacity is edited as 0 to 100, and store narrows it to a quint8.
    m_titleAlpha = spin(0, 100, QStringLiteral("seTitleAlpha"), title);
    m_titleStyle = combo({QStringLiteral("从左到右"), QStringLiteral("从上到下"), QStringLiteral("左-中-右"),
                          QStringLiteral("上-中-下")},
                         QStringLiteral("cbTitleStyle"), title);
    tform->addRow(QStringLiteral("背景色起始："),
                  controlRow(title,
                             {m_titleBack1, QStringLiteral("结束："), m_titleBack2, QStringLiteral("不透明度："),
                              m_titleAlpha, QStringLiteral("渐变方式："), m_titleStyle}));

    auto* list = new QGroupBox(QStringLiteral("名单"), this);
    auto* lform = new QFormLayout(list);
    m_listFont = new TOptionsFontRow(kListFont, false, services.effectEditor, this);
    lform->addRow(m_listFont);
    m_listBack1 = button(QString(), QStringLiteral("btListColour1"), list);
    m_listBack2 = button(QString(), QStringLiteral("btListColour2"), list);
    m_listAlpha1 = spin(0, 100, QStringLiteral("seListAlpha1"), list);
    m_listAlpha2 = spin(0, 100, QStringLiteral("seListAlpha2"), list);
    lform->addRow(QStringLiteral("背景色(单)："),
                  controlRow(list,
                             {m_listBack1, QStringLiteral("不透明度："), m_listAlpha1, QStringLiteral("背景色(双)："),
                              m_listBack2, QStringLiteral("不透明度："), m_listAlpha2}));
    m_listStyle = combo({QStringLiteral("行间隔"), QStringLiteral("列间隔"), QStringLiteral("行列间隔"),
                         QStringLiteral("全部单色"), QStringLiteral("全部双色"), QStringLiteral("不填色")},
                        QStringLiteral("cbListStyle"), list);
    m_listAlign = combo({QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")},
                        QStringLiteral("cbListAlign"), list);
    m_recNo = check(QStringLiteral("显示名单序号"), QStringLiteral("cbRecNo"), list);
    // At least 1 and at most 100 per row, so the quint8 in store always holds it.
    m_maxCols = spin(1, 100, QStringLiteral("seMaxCols"), list);
    lform->addRow(QStringLiteral("填色方式："),
                  controlRow(list,
                             {m_listStyle, QStringLiteral("文本对齐："), m_listAlign, m_recNo,
                              QStringLiteral("限制每行显示个数："), m_maxCols}));
    m_backColour = button(QString(), QStringLiteral("btBackColour"), list);
    m_backAlpha = spin(0, 100, QStringLiteral("seBackAlpha"), list);
    lform->addRow(QStringLiteral("背景颜色："),
                  controlRow(list, {m_backColour, QStringLiteral("不透明度："), m_backAlpha}));

    auto* styles = new QHBoxLayout;
    // Item 0 acts as "no preset": the activated handler ignores it, and both load and
    // RestorePreset put the box back on it.
    m_preset = combo(WinnerPresets::Choices(), QStringLiteral("cbPreset"), this);
    auto* restore = button(QStringLiteral("恢复"), QStringLiteral("btPresetRestore"), this);
    auto* more = button(QStringLiteral("设置更多选项..."), QStringLiteral("btWinnerOptions"), this);
    styles->addWidget(m_preset);
    styles->addWidget(restore);
    styles->addStretch(1);
    styles->addWidget(more);

    auto* preview = new QGroupBox(QStringLiteral("预览"), this);
    auto* pv = new QVBoxLayout(preview);
    auto* scroll = new QScrollArea(preview);
    // The label is made without a parent; setWidget makes it a child of the scroll area, which
    // owns it from then on and lets it grow past the visible room.
    m_winnerPreview = new QLabel;
    m_winnerPreview->setObjectName(QStringLiteral("imgWinnerPreview"));
    scroll->setWidget(m_winnerPreview);
    scroll->setMinimumHeight(140);
    pv->addWidget(scroll);

    grid->addWidget(title, 0, 0);
    grid->addWidget(list, 1, 0);
    grid->addLayout(styles, 2, 0);
    grid->addWidget(preview, 3, 0);
    // Only the preview row takes extra height when the page grows.
    grid->setRowStretch(3, 1);

    for (TOptionsFontRow* row : {m_titleFont, m_listFont}) {
        connect(row, &TOptionsFontRow::changed, this, &TWinnerOptionsPage::redrawWinnerPreview);
    }
    for (QPushButton* b : {m_titleBack1, m_titleBack2, m_listBack1, m_listBack2, m_backColour}) {
        b->setFixedWidth(48);
        // b is captured so one lambda serves each colour button; the preview is redrawn after
        // chooseColour returns, whatever the dialog did.
        connect(b, &QPushButton::clicked, this, [this, b]() {
            chooseColour(b, window());
            redrawWinnerPreview();
        });
    }
    for (QSpinBox* box : {m_titleAlpha, m_listAlpha1, m_listAlpha2, m_maxCols, m_backAlpha}) {
        connect(box, &QSpinBox::valueChanged, this, &TWinnerOptionsPage::redrawWinnerPreview);
    }
    for (QComboBox* box : {m_titleStyle, m_listStyle, m_listAlign}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TWinnerOptionsPage::redrawWinnerPreview);
    }
    connect(m_recNo, &QCheckBox::toggled, this, &TWinnerOptionsPage::redrawWinnerPreview);
    // activated fires only on a user's choice, not on setCurrentIndex, so showPreset putting the
    // index back does not apply the preset a second time.
    connect(m_preset, &QComboBox::activated, this, [this](int index) {
        if (index > 0) {
            ApplyPreset(index);
        }
    });
    connect(restore, &QPushButton::clicked, this, &TWinnerOptionsPage::RestorePreset);
    // The further-options dialog runs modally here; its values reach the settings only through
    // LoadFrom in load and StoreInto in store.
    connect(more, &QPushButton::clicked, this, [this]() { m_winnerOptions->exec(); });
}

// load never redraws: the preview keeps its old picture until a later change or an explicit
// redrawWinnerPreview.
void TWinnerOptionsPage::load(const TSystemSettings& s)
{
    m_loading = true;
    m_listFont->load(s.WinnerListFont, s.WinnerListEffect);
    m_titleFont->load(s.WinnerTitleFont, s.WinnerTitleEffect);
    // The effect switches are not controls of this page: they are loaded with the fonts above.
    showWinnerColours(WinnerPresets::FromSettings(s, false, false));
    // The alignment box has three items, so a stored value above 2 shows as the last one.
    m_listAlign->setCurrentIndex(qMin(int(s.WinnerListAlign), 2));
    m_recNo->setChecked(s.WinnerListRecNo);
    m_maxCols->setValue(s.WinnerListMaxCols);
    // The loaded looks are the saved ones, so no preset is shown as chosen.
    m_preset->setCurrentIndex(0);
    m_winnerOptions->FillPictures();
    m_winnerOptions->LoadFrom(s);
    m_loading = false;
}

// Every numeric value is narrowed to quint8; the spin ranges and the item counts of the boxes keep
// each one within it.
void TWinnerOptionsPage::store(TSystemSettings& s) const
{
    s.WinnerTitleFont = m_titleFont->fontText();
    s.WinnerTitleEffect = m_titleFont->effectText();
    s.WinnerListFont = m_listFont->fontText();
    s.WinnerListEffect = m_listFont->effectText();
    s.WinnerTitleColor1 = colourOf(m_titleBack1);
    s.WinnerTitleColor2 = colourOf(m_titleBack2);
    s.WinnerTitleAlpha = quint8(m_titleAlpha->value());
    s.WinnerTitleStyle = quint8(m_titleStyle->currentIndex());
    s.WinnerListColor1 = colourOf(m_listBack1);
    s.WinnerListColor2 = colourOf(m_listBack2);
    s.WinnerListAlpha1 = quint8(m_listAlpha1->value());
    s.WinnerListAlpha2 = quint8(m_listAlpha2->value());
    s.WinnerListStyle = quint8(m_listStyle->currentIndex());
    s.WinnerListAlign = quint8(m_listAlign->currentIndex());
    s.WinnerListRecNo = m_recNo->isChecked();
    s.WinnerListMaxCols = quint8(m_maxCols->value());
    s.WinnerBackColor = colourOf(m_backColour);
    s.WinnerBackAlpha = quint8(m_backAlpha->value());
    // The further-options dialog writes its own part after this page's fields.
    m_winnerOptions->StoreInto(s);
}

// The number is both the WinnerPresets style and the index showPreset puts back in the box, so the
// box items and the style numbers have to line up.
void TWinnerOptionsPage::ApplyPreset(int number)
{
    showPreset(WinnerPresets::Style(number), number);
}

void TWinnerOptionsPage::showWinnerColours(const TWinnerPreset& p)
{
    showColour(m_titleBack1, p.TitleColor1);
    showColour(m_titleBack2, p.TitleColor2);
    m_titleAlpha->setValue(p.TitleAlpha);
    // Four title styles (0 to 3); a larger value shows as the last.
    m_titleStyle->setCurrentIndex(qMin(p.TitleStyle, 3));
    showColour(m_listBack1, p.ListColor1);
    showColour(m_listBack2, p.ListColor2);
    m_listAlpha1->setValue(p.ListAlpha1);
    m_listAlpha2->setValue(p.ListAlpha2);
    // Six list fill styles (0 to 5); a larger value shows as the last.
    m_listStyle->setCurrentIndex(qMin(p.ListStyle, 5));
    showColour(m_backColour, p.BackColor);
    m_backAlpha->setValue(p.BackAlpha);
}

// Unlike load, this also switches the list font's outline and shadow and redraws once at the end;
// the title font's effect is left as it is.
void TWinnerOptionsPage::showPreset(const TWinnerPreset& p, int presetIndex)
{
    m_loading = true;
    showWinnerColours(p);
    m_listFont->effect().outline().setEnabled(p.Outline);
    m_listFont->effect().shadow().setEnabled(p.Shadow);
    m_preset->setCurrentIndex(presetIndex);
    m_loading = false;
    redrawWinnerPreview();
}

// The saved settings are read, not the controls, so unsaved edits to these looks are dropped. The
// saved list effect text is parsed to recover its outline and shadow switches, and FromSettings
// carries them into the preset that showPreset applies.
void TWinnerOptionsPage::RestorePreset()
{
    const TSystemSettings& s = m_data.settings();
    TAEffect saved;
    StringToEffect(saved, s.WinnerListEffect);
    showPreset(WinnerPresets::FromSettings(s, saved.outline().enabled(), saved.shadow().enabled()), 0);
}

void TWinnerOptionsPage::redrawWinnerPreview()
{
    // Returns while controls are being filled by load or showPreset.
    if (m_loading) {
        return;
    }
    const QString title = QStringLiteral("中奖名单标题");
    QStringList entries;
    // Four sample entries; with numbering on they read "(1)名单文字", "(2)名单文字" and so on, otherwise
    // plain "名单文字".
    for (int i = 1; i <= 4; ++i) {
        entries << (m_recNo->isChecked() ? QStringLiteral("(%1)%2").arg(i).arg(QStringLiteral("名单文字"))
                                         : QStringLiteral("名单文字"));
    }
    // The looks as the controls hold them now, through the winner window's
    // own reading of the settings.
    TSystemSettings shown = m_data.settings();
    // Only the copy is changed; the saved settings stay as they were.
    m_looks(shown);
    // Without a painter, the label shows a text instead of a picture and is shrunk to it.
    if (!m_services.winnerListPainter) {
        m_winnerPreview->setText(QStringLiteral("（此版本没有中奖名单预览）"));
        m_winnerPreview->adjustSize();
        return;
    }
    // The width of the room in the label is the width the list is painted to.
    const QSize box = previewRoom(m_winnerPreview, QSize(21, 21));
    const QImage list =
        m_services.winnerListPainter(shown, m_data.paths().CustomMediaPath, title, entries, box.width());
    // The canvas is as large as the room and as the painted list in each direction: a 400×200 room
    // with a 350×260 list gives 400×260, so a tall list is not cut off.
    QPixmap pm = previewCanvas(m_sceneShot, QSize(qMax(list.width(), box.width()), qMax(list.height(), box.height())));
    QPainter p(&pm);
    p.drawImage(0, 0, list);
    p.end();
    m_winnerPreview->setPixmap(pm);
    // The label takes the picture's size so the scroll area can scroll across all of it.
    m_winnerPreview->resize(pm.size());
}
