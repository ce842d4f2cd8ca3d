// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmDFFontEffectEditDlg.h"

#include "core/ui/TDialogParts.h"
#include "render/TAFont.h"
#include "render/ui/TALabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Converts a TColor whose low byte is red, next byte green and third byte blue into an opaque
// QColor, so 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF, and any bits above the third
// byte are dropped.
QColor toQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// This is the inverse of toQColor: red goes into bits 0-7, green into 8-15 and blue into 16-23.
// The QColor's alpha is not carried, so the top byte of the result is always zero.
TColor fromQColor(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// The check box heading a group switches the group's other controls.
void enableGroup(QGroupBox* group, const QCheckBox* lead)
{
    // Only direct children are visited, which covers every control here because each was created
    // with its group box as parent. Labels are skipped so their captions keep their normal look,
    // and the lead check box is skipped so the group can always be switched back on.
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != lead && !qobject_cast<QLabel*>(child)) {
            child->setEnabled(lead->isChecked());
        }
    }
}

} // namespace

// Builds four group boxes, a preview and the buttons, and wires each control to a single field of
// m_font or m_effect. It ends with load(), which shows the default-constructed values. Handlers
// only ever touch these working copies; the caller's objects change only in Edit, after OK.
TfrmDFFontEffectEditDlg::TfrmDFFontEffectEditDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDFFontEffectEditDlg"));
    setWindowTitle(QStringLiteral("字体特效设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Shadow.
    QGroupBox* shadow = group(QStringLiteral("字体阴影(&S)"), QStringLiteral("gbShadow"));
    auto* shadowGrid = new QGridLayout(shadow);
    m_shadowOn = new QCheckBox(QStringLiteral("显示字体阴影"), shadow);
    m_shadowOn->setObjectName(QStringLiteral("cbShadow"));
    m_shadowColor = swatch(shadow, QStringLiteral("btShadowColor"));
    m_shadowX = spin(shadow, QStringLiteral("seShadowX"), 0, 100);
    m_shadowY = spin(shadow, QStringLiteral("seShadowY"), 0, 100);
    m_shadowAlpha = spin(shadow, QStringLiteral("seShadowAlpha"), 0, 100);
    shadowGrid->addWidget(m_shadowOn, 0, 0, 1, 2);
    shadowGrid->addWidget(new QLabel(QStringLiteral("阴影颜色："), shadow), 1, 0);
    shadowGrid->addWidget(m_shadowColor, 1, 1);
    shadowGrid->addWidget(new QLabel(QStringLiteral("水平偏移："), shadow), 2, 0);
    shadowGrid->addWidget(m_shadowX, 2, 1);
    shadowGrid->addWidget(new QLabel(QStringLiteral("垂直偏移："), shadow), 3, 0);
    shadowGrid->addWidget(m_shadowY, 3, 1);
    shadowGrid->addWidget(new QLabel(QStringLiteral("不透明度："), shadow), 4, 0);
    shadowGrid->addWidget(m_shadowAlpha, 4, 1);

    // Gradient.
    QGroupBox* gradual = group(QStringLiteral("字体渐变(&G)"), QStringLiteral("gbGradual"));
    auto* gradualGrid = new QGridLayout(gradual);
    m_gradualOn = new QCheckBox(QStringLiteral("使用渐变颜色绘制"), gradual);
    m_gradualOn->setObjectName(QStringLiteral("cbGradual"));
    m_gradualStart = swatch(gradual, QStringLiteral("btGradualStart"));
    m_gradualEnd = swatch(gradual, QStringLiteral("btGradualEnd"));
    m_gradualReverse = new QCheckBox(QStringLiteral("对换颜色"), gradual);
    m_gradualReverse->setObjectName(QStringLiteral("cbReverse"));
    gradualGrid->addWidget(m_gradualOn, 0, 0, 1, 2);
    gradualGrid->addWidget(new QLabel(QStringLiteral("起始颜色："), gradual), 1, 0);
    gradualGrid->addWidget(m_gradualStart, 1, 1);
    gradualGrid->addWidget(new QLabel(QStringLiteral("结束颜色："), gradual), 2, 0);
    gradualGrid->addWidget(m_gradualEnd, 2, 1);
    gradualGrid->addWidget(m_gradualReverse, 3, 0, 1, 2);
    m_gradualStyle = new QButtonGroup(this);
    // The group is non-exclusive so that an effect whose style is none of the four can show no
    // radio checked. The idClicked handler below enforces one-of-four by hand.
    m_gradualStyle->setExclusive(false); // an effect may have none of the four
    const QStringList styles = {QStringLiteral("水平渐变"), QStringLiteral("垂直渐变"),
                                QStringLiteral("左右到中间渐变"), QStringLiteral("上下到中间渐变")};
    for (int i = 0; i < styles.size(); ++i) {
        auto* radio = new QRadioButton(styles.at(i), gradual);
        radio->setObjectName(QStringLiteral("rbGradual%1").arg(i));
        // Auto-exclusive is switched off as well, so the radios' shared parent does not make them
        // exclusive on its own.
        radio->setAutoExclusive(false);
        m_gradualStyle->addButton(radio, i);
        // The radios go two per row starting at grid row 4, so i=0 lands at (4,0), 1 at (4,1), 2
        // at (5,0) and 3 at (5,1).
        gradualGrid->addWidget(radio, 4 + i / 2, i % 2);
    }

    // Outline.
    QGroupBox* outline = group(QStringLiteral("字体描边(&L)"), QStringLiteral("gbOutline"));
    auto* outlineGrid = new QGridLayout(outline);
    m_outlineOn = new QCheckBox(QStringLiteral("显示字体描边"), outline);
    m_outlineOn->setObjectName(QStringLiteral("cbOutline"));
    m_outlineColor = swatch(outline, QStringLiteral("btOutlineColor"));
    // The range is 1..20, so a stored size of 0 cannot be shown as it is; load() raises it to 1
    // for display only.
    m_outlineSize = spin(outline, QStringLiteral("seOutlineSize"), 1, 20);
    m_hollow = new QCheckBox(QStringLiteral("空心字效果"), outline);
    m_hollow->setObjectName(QStringLiteral("cbHollow"));
    outlineGrid->addWidget(m_outlineOn, 0, 0, 1, 2);
    outlineGrid->addWidget(new QLabel(QStringLiteral("描边颜色："), outline), 1, 0);
    outlineGrid->addWidget(m_outlineColor, 1, 1);
    outlineGrid->addWidget(new QLabel(QStringLiteral("描边大小："), outline), 2, 0);
    outlineGrid->addWidget(m_outlineSize, 2, 1);
    outlineGrid->addWidget(m_hollow, 3, 0, 1, 2);

    // Other effects.
    QGroupBox* other = group(QStringLiteral("其它效果(&O)"), QStringLiteral("gbOther"));
    auto* otherGrid = new QGridLayout(other);
    m_alpha = spin(other, QStringLiteral("seAlpha"), 0, 100);
    // The range -360..360 fits the qint16 that the angle handler casts to.
    m_angle = spin(other, QStringLiteral("seAngle"), -360, 360);
    m_horzMirror = new QCheckBox(QStringLiteral("水平镜象效果"), other);
    m_horzMirror->setObjectName(QStringLiteral("cbHorzMirror"));
    m_vertMirror = new QCheckBox(QStringLiteral("垂直镜象效果"), other);
    m_vertMirror->setObjectName(QStringLiteral("cbVertMirror"));
    otherGrid->addWidget(new QLabel(QStringLiteral("不透明度："), other), 0, 0);
    otherGrid->addWidget(m_alpha, 0, 1);
    otherGrid->addWidget(new QLabel(QStringLiteral("旋转角度："), other), 1, 0);
    otherGrid->addWidget(m_angle, 1, 1);
    otherGrid->addWidget(m_horzMirror, 2, 0, 1, 2);
    otherGrid->addWidget(m_vertMirror, 3, 0, 1, 2);

    // Preview over a frame, and the buttons.
    auto* previewFrame = new QFrame(this);
    previewFrame->setFrameShape(QFrame::StyledPanel);
    previewFrame->setMinimumHeight(110);
    auto* previewLayout = new QVBoxLayout(previewFrame);
    m_preview = new TALabel(previewFrame);
    m_preview->setObjectName(QStringLiteral("lbPreview"));
    m_preview->setCaption(QStringLiteral("字体特效"));
    m_preview->setAlignment(taCenter);
    m_preview->setTextLayout(tlCenter);
    previewLayout->addWidget(m_preview);

    auto* changeFont = new QPushButton(QStringLiteral("更改字体(&F)..."), this);
    changeFont->setObjectName(QStringLiteral("btFont"));
    const auto [ok, cancel] = TDialogParts::MakeOkCancel(this, QStringLiteral("btOK"), QStringLiteral("btCancel"));

    auto* groups = new QGridLayout;
    groups->addWidget(shadow, 0, 0);
    groups->addWidget(gradual, 0, 1);
    groups->addWidget(outline, 1, 0);
    groups->addWidget(other, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(changeFont);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(previewFrame, 1);
    layout->addLayout(buttons);

    // Every control writes its own field of the working copy.
    connect(m_shadowOn, &QCheckBox::toggled, this, [this](bool on) {
        m_effect.shadow().setEnabled(on);
        changed();
    });
    connect(m_shadowColor, &QPushButton::clicked, this, [this]() {
        TColor color = m_effect.shadow().color();
        // pickColor leaves color untouched when the colour dialog is cancelled. In that case the
        // setter writes back the old value and changed() only refreshes the preview; the other two
        // colour handlers work the same way.
        pickColor(m_shadowColor, &color);
        m_effect.shadow().setColor(color);
        changed();
    });
    connect(m_shadowX, &QSpinBox::valueChanged, this, [this](int v) {
        // Every one of these spin boxes is limited to 0..100, so the quint8 cast loses nothing.
        m_effect.shadow().setOffsetX(quint8(v));
        changed();
    });
    connect(m_shadowY, &QSpinBox::valueChanged, this, [this](int v) {
        m_effect.shadow().setOffsetY(quint8(v));
        changed();
    });
    connect(m_shadowAlpha, &QSpinBox::valueChanged, this, [this](int v) {
        m_effect.shadow().setAlpha(quint8(v));
        changed();
    });
    connect(m_gradualOn, &QCheckBox::toggled, this, [this](bool on) {
        m_effect.gradual().setEnabled(on);
        changed();
    });
    connect(m_gradualStart, &QPushButton::clicked, this, [this]() {
        TColor color = m_effect.gradual().startColor();
        pickColor(m_gradualStart, &color);
        m_effect.gradual().setStartColor(color);
        changed();
    });
    connect(m_gradualEnd, &QPushButton::clicked, this, [this]() {
        TColor color = m_effect.gradual().endColor();
        pickColor(m_gradualEnd, &color);
        m_effect.gradual().setEndColor(color);
        changed();
    });
    connect(m_gradualReverse, &QCheckBox::toggled, this, [this](bool on) {
        m_effect.gradual().setReverse(on);
        changed();
    });
    connect(m_gradualStyle, &QButtonGroup::idClicked, this, [this](int id) {
        // Because the group is non-exclusive, clicking the already checked radio toggles it off.
        // This loop checks it again and unchecks the other three, so exactly one radio stays
        // checked after any click.
        for (QAbstractButton* button : m_gradualStyle->buttons()) {
            button->setChecked(m_gradualStyle->id(button) == id);
        }
        // Button id i is stored as style value i, which is the same mapping load() uses to decide
        // which radio to check.
        m_effect.gradual().setStyle(TGradualStyle(id));
        changed();
    });
    connect(m_outlineOn, &QCheckBox::toggled, this, [this](bool on) {
        m_effect.outline().setEnabled(on);
        changed();
    });
    connect(m_outlineColor, &QPushButton::clicked, this, [this]() {
        TColor color = m_effect.outline().color();
        pickColor(m_outlineColor, &color);
        m_effect.outline().setColor(color);
        changed();
    });
    connect(m_outlineSize, &QSpinBox::valueChanged, this, [this](int v) {
        m_effect.outline().setLineSize(quint8(v));
        changed();
    });
    connect(m_hollow, &QCheckBox::toggled, this, [this](bool on) {
        m_effect.outline().setHollow(on);
        changed();
    });
    connect(m_alpha, &QSpinBox::valueChanged, this, [this](int v) {
        m_effect.setAlpha(quint8(v));
        changed();
    });
    connect(m_angle, &QSpinBox::valueChanged, this, [this](int v) {
        m_effect.setAngle(qint16(v));
        changed();
    });
    connect(m_horzMirror, &QCheckBox::toggled, this, [this](bool on) {
        m_effect.setHorzMirror(on);
        changed();
    });
    connect(m_vertMirror, &QCheckBox::toggled, this, [this](bool on) {
        m_effect.setVertMirror(on);
        changed();
    });
    connect(changeFont, &QPushButton::clicked, this, [this]() {
        bool ok = false;
        // The font dialog starts from the current working font. On cancel ok stays false and
        // m_font is left as it was.
        const QFont chosen = QFontDialog::getFont(&ok, TAFont::toQFont(m_font), this, QStringLiteral("字体"));
        if (ok) {
            ApplyChosenFont(chosen);
        }
    });

    load();
}

// The object name given here is what enableGroups later passes to findChild, so the two must
// match.
QGroupBox* TfrmDFFontEffectEditDlg::group(const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    return box;
}

// setRange also clamps any later setValue, which is why load() blocks signals while it fills the
// boxes.
QSpinBox* TfrmDFFontEffectEditDlg::spin(QWidget* parent, const QString& name, int low, int high)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    return box;
}

QPushButton* TfrmDFFontEffectEditDlg::swatch(QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // The fixed 60x22 size keeps width() and height() valid before the dialog is shown, which
    // paintSwatch relies on.
    button->setFixedSize(60, 22);
    button->setToolTip(QStringLiteral("单击选择颜色"));
    return button;
}

void TfrmDFFontEffectEditDlg::paintSwatch(QPushButton* button, TColor color)
{
    // With the fixed 60x22 button the pixmap is 48x12. It is filled with the colour and given a
    // gray one-pixel border drawn just inside its edges.
    QPixmap pixmap(button->width() - 12, button->height() - 10);
    pixmap.fill(toQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    painter.end();
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
}

void TfrmDFFontEffectEditDlg::pickColor(QPushButton* button, TColor* target)
{
    // A cancelled dialog returns an invalid QColor, so both *target and the swatch keep their
    // previous state.
    const QColor picked = QColorDialog::getColor(toQColor(*target), this, QStringLiteral("颜色"));
    if (picked.isValid()) {
        *target = fromQColor(picked);
        paintSwatch(button, *target);
    }
}

// Runs the dialog modally on copies of the pair. The caller's font and effect are written only on
// Accepted: the font by plain assignment and the effect through Assign.
bool TfrmDFFontEffectEditDlg::Edit(QWidget* parent, TFont& font, TAEffect& effect)
{
    TfrmDFFontEffectEditDlg dialog(parent);
    dialog.SetFontAndEffect(font, effect);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    font = dialog.Font();
    effect.Assign(dialog.Effect());
    return true;
}

void TfrmDFFontEffectEditDlg::SetFontAndEffect(const TFont& font, const TAEffect& effect)
{
    m_font = font;
    m_effect = effect;
    // Without this the controls would still show the values from the constructor's load() rather
    // than the new pair.
    load();
}

void TfrmDFFontEffectEditDlg::ApplyChosenFont(const QFont& chosen)
{
    m_font.setName(chosen.family());
    // pointSize() is -1 for a font sized in pixels; in that case the old size is kept.
    if (chosen.pointSize() > 0) {
        m_font.setSize(chosen.pointSize());
    }
    // The style is rebuilt from the four flags alone, replacing whatever style bits m_font had
    // before. Only name, size and style are written here.
    int style = 0;
    style |= chosen.bold() ? fsBold : 0;
    style |= chosen.italic() ? fsItalic : 0;
    style |= chosen.underline() ? fsUnderline : 0;
    style |= chosen.strikeOut() ? fsStrikeOut : 0;
    m_font.setStyle(style);
    changed();
}

// m_loading and the signal blockers together keep setChecked and setValue from running the
// handlers. Without them a clamped value would be written back; for example, a stored outline size
// of 0 shown as 1 would become 1 in m_effect.
void TfrmDFFontEffectEditDlg::load()
{
    // Showing the values must not write them back (a spin box would clamp).
    m_loading = true;
    // findChildren is recursive, so every control in every group box is blocked until
    // blockers.clear() restores each widget's previous state. The QButtonGroup is not a widget and
    // is not blocked, but its idClicked fires only on clicks, never on setChecked.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* control : findChildren<QWidget*>()) {
        blockers.push_back(std::make_unique<QSignalBlocker>(control));
    }
    m_shadowOn->setChecked(m_effect.shadow().enabled());
    paintSwatch(m_shadowColor, m_effect.shadow().color());
    m_shadowX->setValue(m_effect.shadow().offsetX());
    m_shadowY->setValue(m_effect.shadow().offsetY());
    m_shadowAlpha->setValue(m_effect.shadow().alpha());
    m_gradualOn->setChecked(m_effect.gradual().enabled());
    paintSwatch(m_gradualStart, m_effect.gradual().startColor());
    paintSwatch(m_gradualEnd, m_effect.gradual().endColor());
    m_gradualReverse->setChecked(m_effect.gradual().reverse());
    // A style beyond the four offered selects none and is kept as it is.
    for (QAbstractButton* button : m_gradualStyle->buttons()) {
        // A stored style outside 0..3 matches no id, so no radio is checked and the value in
        // m_effect stays unchanged.
        button->setChecked(m_gradualStyle->id(button) == int(m_effect.gradual().style()));
    }
    m_outlineOn->setChecked(m_effect.outline().enabled());
    paintSwatch(m_outlineColor, m_effect.outline().color());
    // This is raised to 1 to meet the spin box minimum. With signals blocked, m_effect still keeps
    // 0 until the user edits the box.
    m_outlineSize->setValue(std::max<int>(1, m_effect.outline().lineSize()));
    m_hollow->setChecked(m_effect.outline().hollow());
    m_alpha->setValue(m_effect.alpha());
    m_angle->setValue(m_effect.angle());
    m_horzMirror->setChecked(m_effect.horzMirror());
    m_vertMirror->setChecked(m_effect.vertMirror());
    blockers.clear();
    // m_loading must be cleared before the call below; otherwise changed() would return early and
    // the preview and group enabling would stay stale.
    m_loading = false;
    changed();
}

void TfrmDFFontEffectEditDlg::enableGroups()
{
    // Each group's controls follow its heading check box. The object names must be the ones given
    // to group() in the constructor.
    enableGroup(findChild<QGroupBox*>(QStringLiteral("gbShadow")), m_shadowOn);
    enableGroup(findChild<QGroupBox*>(QStringLiteral("gbGradual")), m_gradualOn);
    enableGroup(findChild<QGroupBox*>(QStringLiteral("gbOutline")), m_outlineOn);
}

void TfrmDFFontEffectEditDlg::changed()
{
    // This skips the refresh while load() is filling the controls; load() makes a single call
    // itself at the end.
    if (m_loading) {
        return;
    }
    enableGroups();
    // The preview is redrawn from the current working font and effect after every change, so it
    // always matches what Font() and Effect() return.
    m_preview->setTextFont(m_font);
    m_preview->setEffect(m_effect);
    m_preview->update();
}
