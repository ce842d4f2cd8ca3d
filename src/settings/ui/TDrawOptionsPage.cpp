// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TDrawOptionsPage.h"

#include "core/TfrmPublic.h"
#include "core/db/TLotteryDatabase.h"
#include "core/settings/TSystemSettings.h"
#include "render/TAFont.h"
#include "settings/ui/TOptionPreviews.h"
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
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolTip>
#include <QVBoxLayout>

using namespace OptionsControls;

// Lays the page out as a grid: the draw-mode and text groups side by side in row 0, the format
// group across row 1 and the preview across row 2. It then connects every control that changes the
// look or format of the rolling text to redrawRollPreview. m_sceneShot is held by reference, so
// the pixmap passed in must outlive the page. Nothing is drawn here; the preview first appears on
// a later redrawRollPreview call.
TDrawOptionsPage::TDrawOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                                   TfrmWinnerOptionSetup* winnerOptions, const QPixmap& sceneShot, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_prompts(prompts)
    , m_winnerOptions(winnerOptions)
    , m_sceneShot(sceneShot)
{
    auto* grid = new QGridLayout(this);

    auto* mode = new QGroupBox(QStringLiteral("抽奖方式"), this);
    auto* form = new QFormLayout(mode);
    // The combo index is the stored LotteryDispMode value: 0 is text mode and 1 is picture mode.
    // load clamps to 1, store writes the index back, and the mode handler below tests for index 1.
    m_dispMode = combo({QStringLiteral("文字(号码)抽奖模式"), QStringLiteral("图片(照片)抽奖模式")},
                       QStringLiteral("cbDispMode"), mode);
    m_speed = new QSlider(Qt::Horizontal, mode);
    m_speed->setObjectName(QStringLiteral("tbRefreshSpeed"));
    // The slider position 0..50 goes straight into RefreshSpeed as a quint8; its left end is
    // labelled slow and its right end fast.
    m_speed->setRange(0, 50);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(QStringLiteral("慢"), mode));
    speedRow->addWidget(m_speed, 1);
    speedRow->addWidget(new QLabel(QStringLiteral("快"), mode));
    m_expandArea = combo({QStringLiteral("自动最大化"), QStringLiteral("始终最大化"), QStringLiteral("禁止最大化")},
                         QStringLiteral("cbExpandArea"), mode);
    m_maxDisplay = spin(1, 32767, QStringLiteral("seMaxDisplay"), mode);
    m_maxDisplay->setToolTip(QStringLiteral("抽奖滚动时最多显示的名单数量，不限制中奖名额"));
    // The 说明 button shows the spin box's own tooltip text as a popup under the button, so the
    // explanation is written in one place only.
    auto* explain = button(QStringLiteral("说明"), QStringLiteral("btMaxDisplayHint"), mode);
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(m_maxDisplay, 1);
    maxRow->addWidget(explain);
    m_captionVisible = check(QStringLiteral("在图片中显示文字"), QStringLiteral("cbCaptionVisible"), mode);
    form->addRow(QStringLiteral("抽奖模式："), m_dispMode);
    form->addRow(QStringLiteral("滚动速度："), speedRow);
    form->addRow(QStringLiteral("抽奖时最大化显示区域："), m_expandArea);
    form->addRow(QStringLiteral("限额滚动："), maxRow);
    form->addRow(m_captionVisible);

    auto* text = new QGroupBox(QStringLiteral("文字"), this);
    auto* textForm = new QFormLayout(text);
    m_textFont = new TOptionsFontRow(kTextFont, true, services.effectEditor, this);
    textForm->addRow(m_textFont);
    // The button has no caption: load shows the stored colour on it with showColour, and store and
    // the preview read it back with colourOf.
    m_cellColour = button(QString(), QStringLiteral("btCellColour"), text);
    m_cellColour->setFixedWidth(48);
    m_cellAlpha = spin(0, 100, QStringLiteral("seCellAlpha"), text);
    m_cellSpacing = spin(0, 100, QStringLiteral("seCellSpacing"), text);
    textForm->addRow(QStringLiteral("背景颜色："),
                     controlRow(text,
                                {m_cellColour, QStringLiteral("不透明度："), m_cellAlpha, QStringLiteral("单元间距"),
                                 m_cellSpacing}));
    // The index order is the stored TextListAlign value and is what AlignmentFromSetting receives.
    // The layout combo below works the same way with LayoutFromSetting.
    m_textAlign = combo({QStringLiteral("水平居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")},
                        QStringLiteral("cbTextAlign"), text);
    m_textLayout = combo({QStringLiteral("垂直居中"), QStringLiteral("上对齐"), QStringLiteral("下对齐")},
                         QStringLiteral("cbTextLayout"), text);
    // The offsets may be negative; the preview adds their absolute value to the canvas size, so a
    // shift either way gets the same extra room.
    m_offsetX = spin(-200, 200, QStringLiteral("seOffsetX"), text);
    m_offsetY = spin(-200, 200, QStringLiteral("seOffsetY"), text);
    textForm->addRow(QStringLiteral("水平对齐："),
                     controlRow(text, {m_textAlign, QStringLiteral("垂直对齐："), m_textLayout}));
    textForm->addRow(QStringLiteral("左右缩进："),
                     controlRow(text, {m_offsetX, QStringLiteral("上下缩进："), m_offsetY}));

    auto* format = new QGroupBox(QStringLiteral("显示格式(每个汉字占1位字符)"), this);
    auto* fgrid = new QGridLayout(format);
    m_replace = check(QStringLiteral("替换字符"), QStringLiteral("cbReplace"), format);
    m_replaceStart = spin(0, 50, QStringLiteral("seReplaceStart"), format);
    m_replaceEnd = spin(0, 50, QStringLiteral("seReplaceEnd"), format);
    m_replaceChar = new QLineEdit(format);
    m_replaceChar->setObjectName(QStringLiteral("edReplaceChar"));
    // Only one replacement character is taken; load also cuts the stored ReplaceChar to its first
    // character, so the two agree.
    m_replaceChar->setMaxLength(1);
    m_replaceChar->setFixedWidth(40);
    m_intercept = check(QStringLiteral("截取字符"), QStringLiteral("cbIntercept"), format);
    m_interceptStart = spin(0, 50, QStringLiteral("seInterceptStart"), format);
    m_interceptEnd = spin(0, 50, QStringLiteral("seInterceptEnd"), format);
    m_notFormat = check(QStringLiteral("中奖后不格式化显示"), QStringLiteral("cbNotFormat"), format);
    fgrid->addWidget(m_replace, 0, 0);
    fgrid->addWidget(new QLabel(QStringLiteral("起始位："), format), 0, 1);
    fgrid->addWidget(m_replaceStart, 0, 2);
    fgrid->addWidget(new QLabel(QStringLiteral("结束位："), format), 0, 3);
    fgrid->addWidget(m_replaceEnd, 0, 4);
    fgrid->addWidget(new QLabel(QStringLiteral("替换成字符："), format), 0, 5);
    fgrid->addWidget(m_replaceChar, 0, 6);
    fgrid->addWidget(m_intercept, 1, 0);
    fgrid->addWidget(new QLabel(QStringLiteral("起始位："), format), 1, 1);
    fgrid->addWidget(m_interceptStart, 1, 2);
    fgrid->addWidget(new QLabel(QStringLiteral("结束位："), format), 1, 3);
    fgrid->addWidget(m_interceptEnd, 1, 4);
    fgrid->addWidget(m_notFormat, 2, 0, 1, 4);
    fgrid->setColumnStretch(7, 1);

    auto* preview = new QGroupBox(QStringLiteral("预览(右键更改文字)"), this);
    auto* pv = new QVBoxLayout(preview);
    auto* scroll = new QScrollArea(preview);
    scroll->setObjectName(QStringLiteral("sbRollPreview"));
    // The label gets no parent here; setWidget hands it to the scroll area. Its custom
    // context-menu policy makes a right click emit customContextMenuRequested, which the handler
    // below uses to change the sample text.
    m_rollPreview = new QLabel;
    m_rollPreview->setObjectName(QStringLiteral("imgRollPreview"));
    m_rollPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    scroll->setWidget(m_rollPreview);
    scroll->setMinimumHeight(120);
    pv->addWidget(scroll);

    grid->addWidget(mode, 0, 0);
    grid->addWidget(text, 0, 1);
    grid->addWidget(format, 1, 0, 1, 2);
    grid->addWidget(preview, 2, 0, 1, 2);
    // Only row 2 stretches, so any spare height goes to the preview.
    grid->setRowStretch(2, 1);

    connect(explain, &QPushButton::clicked, this, [this, explain]() {
        QToolTip::showText(explain->mapToGlobal(QPoint(0, explain->height())),
                           QStringLiteral("说明\n") + m_maxDisplay->toolTip(), explain);
    });
    // The caption box is enabled only in picture mode, and this holds during load too. Outside
    // load, a mode change also resets the vertical layout: picture mode selects index 2 (下对齐) and
    // text mode index 0 (垂直居中). Returning early while loading keeps the stored layout instead.
    connect(m_dispMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_captionVisible->setEnabled(index == 1);
        if (m_loading) {
            return;
        }
        m_textLayout->setCurrentIndex(index == 1 ? 2 : 0);
        redrawRollPreview();
    });
    // Only switching the caption off by the operator reaches the winner options, whose caption box
    // is then cleared; switching it on leaves that box alone. m_winnerOptions must therefore be
    // non-null.
    connect(m_captionVisible, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && !m_loading) {
            m_winnerOptions->captionVisible()->setChecked(false);
        }
    });
    connect(m_textFont, &TOptionsFontRow::changed, this, &TDrawOptionsPage::redrawRollPreview);
    // The preview is redrawn after the colour chooser whether or not a colour was picked.
    connect(m_cellColour, &QPushButton::clicked, this, [this]() {
        chooseColour(m_cellColour, window());
        redrawRollPreview();
    });
    // m_speed, m_maxDisplay and m_notFormat are not in these lists, so changing them does not
    // redraw the preview.
    for (QSpinBox* box : {m_cellAlpha, m_cellSpacing, m_replaceStart, m_replaceEnd, m_interceptStart, m_interceptEnd,
                          m_offsetX, m_offsetY}) {
        connect(box, &QSpinBox::valueChanged, this, &TDrawOptionsPage::redrawRollPreview);
    }
    for (QComboBox* box : {m_textAlign, m_textLayout}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TDrawOptionsPage::redrawRollPreview);
    }
    for (QCheckBox* box : {m_replace, m_intercept}) {
        connect(box, &QCheckBox::toggled, this, &TDrawOptionsPage::redrawRollPreview);
    }
    connect(m_replaceChar, &QLineEdit::textChanged, this, &TDrawOptionsPage::redrawRollPreview);
    // The prompt starts from the current sample. A cancelled or empty answer keeps the old one.
    // The new sample lasts only until the next load, which reads it from the database again.
    connect(m_rollPreview, &QWidget::customContextMenuRequested, this, [this]() {
        QString text = m_sampleText;
        if (m_prompts.input(QStringLiteral("更改文字"), QStringLiteral("请输入文字："), text) && !text.isEmpty()) {
            m_sampleText = text;
            redrawRollPreview();
        }
    });
}

// m_loading stays set until every control is filled. The signals fired by each setter then neither
// redraw the preview, nor reset the vertical layout, nor clear the winner caption. Combo indices
// are clamped from above, so an out-of-range stored value selects the last entry:
// ExpandDisplayArea 5 gives index 2. load draws no preview itself; redrawRollPreview is public for
// that.
void TDrawOptionsPage::load(const TSystemSettings& s)
{
    m_loading = true;
    m_textFont->load(s.TextListFont, s.TextListEffect);
    m_dispMode->setCurrentIndex(qMin(int(s.LotteryDispMode), 1));
    // This is set directly because currentIndexChanged does not fire when the combo already has
    // the loaded index.
    m_captionVisible->setEnabled(s.LotteryDispMode == 1);
    m_speed->setValue(s.RefreshSpeed);
    m_expandArea->setCurrentIndex(qMin(int(s.ExpandDisplayArea), 2));
    m_maxDisplay->setValue(s.MaxDisplayCount);
    m_captionVisible->setChecked(s.CaptionVisible);
    showColour(m_cellColour, s.TextListColor);
    m_cellAlpha->setValue(s.TextListAlpha);
    m_cellSpacing->setValue(s.TextListSpacing);
    m_replace->setChecked(s.ReplaceEnabled);
    m_replaceStart->setValue(s.ReplaceStart);
    m_replaceEnd->setValue(s.ReplaceEnd);
    m_replaceChar->setText(s.ReplaceChar.left(1));
    m_intercept->setChecked(s.InterceptEnabled);
    m_interceptStart->setValue(s.InterceptStart);
    m_interceptEnd->setValue(s.InterceptEnd);
    m_notFormat->setChecked(s.WinnerListNotFormat);
    m_textAlign->setCurrentIndex(qMin(int(s.TextListAlign), 2));
    m_textLayout->setCurrentIndex(qMin(int(s.TextListLayout), 2));
    m_offsetX->setValue(s.TextListOffsetX);
    m_offsetY->setValue(s.TextListOffsetY);

    // the sample text of the rolling preview: the longest candidate number
    m_sampleText.clear();
    // With no database, a closed one, a failed query or an empty Users table, the sample stays
    // empty and the fixed text below is used. Among numbers of equal greatest length, the query
    // does not fix which one is returned.
    if (TLotteryDatabase* db = m_data.database(); db && db->isOpen()) {
        QSqlQuery query(db->connection());
        if (query.exec(QStringLiteral("SELECT Number FROM Users ORDER BY LENGTH(Number) DESC LIMIT 1"))
            && query.next()) {
            m_sampleText = query.value(0).toString();
        }
    }
    if (m_sampleText.isEmpty()) {
        m_sampleText = QStringLiteral("抽奖文字样式");
    }
    m_loading = false;
}

// Combo indices and spin values are narrowed to quint8. Every range set in the constructor (0..2,
// 0..50, 0..100) fits. MaxDisplayCount and the offsets are written without narrowing. ReplaceChar
// may be stored empty.
void TDrawOptionsPage::store(TSystemSettings& s) const
{
    s.LotteryDispMode = quint8(m_dispMode->currentIndex());
    s.RefreshSpeed = quint8(m_speed->value());
    s.ExpandDisplayArea = quint8(m_expandArea->currentIndex());
    s.MaxDisplayCount = m_maxDisplay->value();
    s.CaptionVisible = m_captionVisible->isChecked();
    s.TextListFont = m_textFont->fontText();
    s.TextListEffect = m_textFont->effectText();
    s.TextListColor = colourOf(m_cellColour);
    s.TextListAlpha = quint8(m_cellAlpha->value());
    s.TextListSpacing = quint8(m_cellSpacing->value());
    s.ReplaceEnabled = m_replace->isChecked();
    s.ReplaceStart = quint8(m_replaceStart->value());
    s.ReplaceEnd = quint8(m_replaceEnd->value());
    s.ReplaceChar = m_replaceChar->text();
    s.InterceptEnabled = m_intercept->isChecked();
    s.InterceptStart = quint8(m_interceptStart->value());
    s.InterceptEnd = quint8(m_interceptEnd->value());
    s.WinnerListNotFormat = m_notFormat->isChecked();
    s.TextListAlign = quint8(m_textAlign->currentIndex());
    s.TextListLayout = quint8(m_textLayout->currentIndex());
    s.TextListOffsetX = m_offsetX->value();
    s.TextListOffsetY = m_offsetY->value();
}

void TDrawOptionsPage::redrawRollPreview()
{
    if (m_loading) {
        return;
    }
    // This starts from the saved settings and overrides only the replace and intercept fields with
    // the page's current values. FormatDrawText therefore shows unsaved format edits, while every
    // other field comes from the saved settings.
    TSystemSettings format = m_data.settings();
    format.ReplaceEnabled = m_replace->isChecked();
    format.ReplaceStart = quint8(m_replaceStart->value());
    format.ReplaceEnd = quint8(m_replaceEnd->value());
    format.ReplaceChar = m_replaceChar->text();
    format.InterceptEnabled = m_intercept->isChecked();
    format.InterceptStart = quint8(m_interceptStart->value());
    format.InterceptEnd = quint8(m_interceptEnd->value());
    const QString text = format.FormatDrawText(m_sampleText);

    OptionPreviews::TRollLook look;
    look.Font = m_textFont->font();
    look.Effect = m_textFont->effect();
    look.CellColor = colourOf(m_cellColour);
    look.CellAlpha = quint8(m_cellAlpha->value());
    look.Spacing = quint8(m_cellSpacing->value());
    look.Alignment = AlignmentFromSetting(m_textAlign->currentIndex());
    look.Layout = LayoutFromSetting(m_textLayout->currentIndex());
    look.OffsetX = m_offsetX->value();
    look.OffsetY = m_offsetY->value();
    // Room for the text at the chosen size: the display list shrinks a text
    // that does not fit, which is not what the preview is for.
    TAFont drawer;
    drawer.setEffect(look.Effect);
    const QSize measured = drawer.MeasureText(text, look.Font, 0, 0);
    const int spacing = look.Spacing;
    const QSize box = previewRoom(m_rollPreview, QSize(5, 5));
    // The canvas is never smaller than the visible room and grows past it for long text. Example:
    // measured 300×40, spacing 10, offsets −15 and 5, room 200×120 gives width max(300+20+20+15,
    // 200) = 355 and height max(40+20+5, 120) = 120.
    const QSize size(qMax(measured.width() + 2 * spacing + 20 + qAbs(look.OffsetX), box.width()),
                     qMax(measured.height() + 2 * spacing + qAbs(look.OffsetY), box.height()));
    QPixmap pm = previewCanvas(m_sceneShot, size);
    QPainter p(&pm);
    OptionPreviews::PaintRoll(p, size, look, text);
    // The painter is ended before the pixmap is handed to the label. Resizing the label to the
    // pixmap lets the scroll area scroll over any part larger than the room.
    p.end();
    m_rollPreview->setPixmap(pm);
    m_rollPreview->resize(pm.size());
}
