// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMainBottomBar.h"

#include "render/TFont.h"
#include "render/ui/TAButton.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TAImage.h"
#include "render/ui/TATrackBar.h"
#include "render/ui/TBImage.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
// Point size of the task menu button's caption.
constexpr int kMenuButtonPoints = 14;
// Top of the 32-pixel draw buttons, which leaves 4 pixels below them in the 41-pixel bar.
constexpr int kDrawButtonsTop = 5;
constexpr int kTrackHeight = 4;
// Start and end alpha of the spectrum's black fill gradient.
constexpr quint8 kSpectrumStartAlpha = 15;
constexpr quint8 kSpectrumEndAlpha = 5;

QString systemPicture(const char16_t* name)
{
    return TAGraphicControl::SystemPictureFile(QString::fromUtf16(name));
}

QString skinPicture(const char16_t* name)
{
    return TAGraphicControl::SkinPictureFile(QString::fromUtf16(name));
}

// The control's own hint and Qt's tooltip are set to the same text so that both show the same
// thing.
void setHint(TAGraphicControl* control, const QString& hint)
{
    control->setHint(hint);
    control->setToolTip(hint);
}

// One picture file serves both states. The down state uses the normal cell, so a pressed button
// looks like one at rest.
void setCellPicture(TAButton* button, const QString& file, const QRect& normal, const QRect& hover)
{
    button->setNormalFile(file);
    button->setHoverFile(file);
    button->setNormalRect(normal);
    button->setHoverRect(hover);
    button->setDownRect(normal);
}

} // namespace

// Builds every child, then lays them out once; the pictures come only with ApplySkin.
TMainBottomBar::TMainBottomBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlBottomBar"));
    setAttribute(Qt::WA_StyledBackground, false);
    // Without a parent the bar starts 800 wide; the height is always kHeight.
    resize(parent ? parent->width() : 800, kHeight);

    m_background = new TBImage(this);
    m_background->setObjectName(QStringLiteral("imgBottomBar"));
    m_background->setStretch(true);
    // Clicks on the bar's picture belong to the bar, not to the picture.
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_menuButton = new TAButton(this);
    m_menuButton->setObjectName(QStringLiteral("btTaskMenu"));
    m_menuButton->setText(QStringLiteral("任务菜单"));
    // Its colour is replaced by ApplySkin according to the hue; the name, size and bold style
    // stay.
    TFont font;
    font.setName(QStringLiteral("宋体"));
    font.setSize(kMenuButtonPoints);
    font.setStyle(fsBold);
    font.setColor(kWhite);
    m_menuButton->setTextFont(font);
    m_menuButton->setStretch(true);

    // Siblings created later are drawn above earlier ones. The notices are created last and are
    // also raised in every LayoutControls.
    m_prevButton = makeCellButton(QStringLiteral("btPrevPrize"), QStringLiteral("上一奖项"));
    m_choiceButton = makeCellButton(QStringLiteral("btChoicePrize"), QStringLiteral("转到指定奖项"));
    m_nextButton = makeCellButton(QStringLiteral("btNextPrize"), QStringLiteral("下一奖项"));
    m_undoButton = makeCellButton(QStringLiteral("btUndo"), QStringLiteral("撤消抽奖结果"));
    m_printButton = makeCellButton(QStringLiteral("btPrint"), QStringLiteral("打印中奖名单"));

    m_playerButton = new TAButton(this);
    m_playerButton->setObjectName(QStringLiteral("btPlayer"));
    m_playerButton->setStretch(false);
    setHint(m_playerButton, QStringLiteral("音响控制"));

    m_muteImage = new TAImage(this);
    m_muteImage->setObjectName(QStringLiteral("imgMute"));
    m_muteImage->setCursor(Qt::PointingHandCursor);
    setHint(m_muteImage, QStringLiteral("静音切换"));
    // The bar filters the mute picture's mouse events itself and turns a left click into
    // MuteClick.
    m_muteImage->installEventFilter(this);

    m_volumeBar = new TATrackBar(this);
    m_volumeBar->setObjectName(QStringLiteral("tbVolume"));
    m_volumeBar->setMin(0);
    // The volume runs from 0 to kVolumeSteps (10) and starts at full.
    m_volumeBar->setMax(kVolumeSteps);
    m_volumeBar->setPosition(kVolumeSteps);
    setHint(m_volumeBar, QStringLiteral("音量"));

    m_spectrum = new TAFFTGraphic(this);
    m_spectrum->setObjectName(QStringLiteral("fftSpectrum"));
    m_spectrum->setShowClock(true);
    // The spectrum only shows; clicks fall through to the bar.
    m_spectrum->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_windowButton = new TAButton(this);
    m_windowButton->setObjectName(QStringLiteral("btWindowMode"));
    m_windowButton->setStretch(false);
    setHint(m_windowButton, QStringLiteral("窗口/全屏切换"));

    m_soundNotice = new QLabel(this);
    m_soundNotice->setObjectName(QStringLiteral("lbSoundNotice"));
    m_soundNotice->setWordWrap(true);
    m_soundNotice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The same font is given to the service notice below.
    QFont noticeFont(QStringLiteral("宋体"));
    noticeFont.setPixelSize(12);
    m_soundNotice->setFont(noticeFont);
    // Readable on every skin's bar picture.
    m_soundNotice->setStyleSheet(QStringLiteral(
        "QLabel { color: #ffe070; background: rgba(0, 0, 0, 150); border-radius: 3px; padding: 0 6px; }"));
    // It only informs; clicks belong to the bar.
    m_soundNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_soundNotice->hide();
    // Where the guest sign-in service runs, in the same look.
    m_serviceNotice = new QLabel(this);
    m_serviceNotice->setObjectName(QStringLiteral("lbServiceNotice"));
    m_serviceNotice->setAlignment(Qt::AlignCenter);
    m_serviceNotice->setFont(noticeFont);
    // The style sheet is copied so that both notices look the same.
    m_serviceNotice->setStyleSheet(m_soundNotice->styleSheet());
    m_serviceNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_serviceNotice->hide();

    LayoutControls();
}

// Draw buttons keep a fixed 32x32 size and do not stretch; LayoutControls only moves them.
TAButton* TMainBottomBar::makeCellButton(const QString& name, const QString& hint)
{
    auto* button = new TAButton(this);
    button->setObjectName(name);
    button->setStretch(false);
    button->resize(kDrawButtonSize, kDrawButtonSize);
    setHint(button, hint);
    return button;
}

// Hue 29 gives a white caption and hue 30 a black one; negative hues give white.
quint32 TMainBottomBar::MenuCaptionColor(int hue)
{
    return hue >= kDarkCaptionHue ? quint32(kBlack) : quint32(kWhite);
}

void TMainBottomBar::ApplySkin(int hue)
{
    // The hue is clamped before it is narrowed to a byte, so -5 becomes 0 and 300 becomes 255.
    // MenuCaptionColor below gets the unclamped value.
    const auto skinHue = quint8(std::clamp(hue, 0, 255));

    m_background->setPictureName(skinPicture(u"Mainbar.png"));

    // All five draw buttons share this pair of cells, each taken from its own system picture.
    const QRect drawNormal = TAButton::Cell(0, 0, 32, 32);
    const QRect drawHover = TAButton::Cell(0, 33, 32, 64);
    setCellPicture(m_prevButton, systemPicture(u"Prev.png"), drawNormal, drawHover);
    setCellPicture(m_choiceButton, systemPicture(u"Choice.png"), drawNormal, drawHover);
    setCellPicture(m_nextButton, systemPicture(u"Next.png"), drawNormal, drawHover);
    setCellPicture(m_undoButton, systemPicture(u"Undo.png"), drawNormal, drawHover);
    setCellPicture(m_printButton, systemPicture(u"Print.png"), drawNormal, drawHover);
    setCellPicture(m_playerButton, systemPicture(u"Player.png"), TAButton::Cell(0, 0, 47, 40),
                   TAButton::Cell(0, 41, 47, 80));
    setCellPicture(m_windowButton, systemPicture(u"window.png"), TAButton::Cell(0, 0, 48, 24),
                   TAButton::Cell(0, 25, 48, 48));

    // Sets the mute picture again for the current state, so it is taken from the folder that is
    // current now.
    setMuted(m_muted);

    m_volumeBar->setStyle(TATrackBar::kStyleTicks);
    m_volumeBar->setTrackHeight(kTrackHeight);
    m_volumeBar->setBackgroundFile(skinPicture(u"TrackBar.png"));
    m_volumeBar->setThumbFile(skinPicture(u"TrackThumb.png"));

    m_spectrum->setFillColor(kBlack);
    m_spectrum->setStratAlpha(kSpectrumStartAlpha);
    m_spectrum->setEndAlpha(kSpectrumEndAlpha);
    m_spectrum->setGradualStyle(gsHorCenter);

    m_menuButton->setNormalFile(skinPicture(u"Menubutton1.png"));
    m_menuButton->setHoverFile(skinPicture(u"Menubutton2.png"));
    m_menuButton->setDownFile(skinPicture(u"Menubutton2.png"));

    // Only these controls take the hue; the player and window buttons, the mute picture and the
    // spectrum keep their own colours.
    for (TAPictureControl* control :
         {static_cast<TAPictureControl*>(m_background), static_cast<TAPictureControl*>(m_menuButton),
          static_cast<TAPictureControl*>(m_prevButton), static_cast<TAPictureControl*>(m_choiceButton),
          static_cast<TAPictureControl*>(m_nextButton), static_cast<TAPictureControl*>(m_undoButton),
          static_cast<TAPictureControl*>(m_printButton), static_cast<TAPictureControl*>(m_volumeBar)}) {
        control->setHue(skinHue);
    }

    // A copy of the current font, so only the colour changes.
    TFont font = m_menuButton->textFont();
    font.setColor(TColor(MenuCaptionColor(hue)));
    m_menuButton->setTextFont(font);
}

void TMainBottomBar::setDrawButtonsVisible(bool visible)
{
    for (TAButton* button : {m_prevButton, m_choiceButton, m_nextButton, m_undoButton, m_printButton}) {
        button->setVisible(visible);
    }
    // A new layout is needed because the sound notice starts further left when the draw buttons
    // are hidden.
    LayoutControls();
}

void TMainBottomBar::setSoundNotice(const QString& text)
{
    m_soundNotice->setText(text);
    m_soundNotice->setToolTip(text);
    // An empty text hides the notice; the layout then recomputes its place next to the service
    // notice.
    m_soundNotice->setVisible(!text.isEmpty());
    LayoutControls();
}

void TMainBottomBar::setServiceNotice(const QString& text)
{
    m_serviceNotice->setText(text);
    m_serviceNotice->setVisible(!text.isEmpty());
    LayoutControls();
}

QString TMainBottomBar::serviceNotice() const
{
    // A hidden notice reads as empty, whatever text it still holds.
    return m_serviceNotice->isHidden() ? QString() : m_serviceNotice->text();
}

QString TMainBottomBar::soundNotice() const
{
    return m_soundNotice->isHidden() ? QString() : m_soundNotice->text();
}

bool TMainBottomBar::drawButtonsVisible() const
{
    // The first draw button stands for all five, since they are switched together. isHidden
    // reports the choice even while the bar itself is hidden, unlike isVisible.
    return !m_prevButton->isHidden();
}

void TMainBottomBar::setMuted(bool muted)
{
    m_muted = muted;
    m_muteImage->setPictureName(muted ? systemPicture(u"muted.png") : systemPicture(u"Sound.png"));
}

void TMainBottomBar::LayoutControls()
{
    // The controls on the right are placed from the right edge b; the menu and draw buttons sit at
    // fixed x positions.
    const int b = width();
    const int h = height();
    m_background->setGeometry(0, 0, b, h);
    // Centred vertically: (41 - 38) / 2 + 1 = 2.
    m_menuButton->setGeometry(5, (kHeight - kMenuButtonHeight) / 2 + 1, kMenuButtonWidth, kMenuButtonHeight);
    // Three prize buttons 40 pixels apart, then a wider gap before undo and print; the print
    // button ends at x 402.
    m_prevButton->move(200, kDrawButtonsTop);
    m_choiceButton->move(240, kDrawButtonsTop);
    m_nextButton->move(280, kDrawButtonsTop);
    m_undoButton->move(330, kDrawButtonsTop);
    m_printButton->move(370, kDrawButtonsTop);
    // For b = 1280: volume at 1000, mute at 1070, player at 1110, spectrum at 1160 and window
    // button at 1240.
    m_volumeBar->setGeometry(b - 280, 0, 60, h);
    m_muteImage->setGeometry(b - 210, 0, 40, h);
    m_playerButton->setGeometry(b - 170, 0, 40, 50);
    m_spectrum->setGeometry(b - 120, 6, 72, kHeight - 17);
    m_windowButton->setGeometry(b - 40, 6, 72, kHeight - 17);
    // Between the draw buttons (or the menu button while they are hidden)
    // and the volume bar, in as many lines as the width needs.
    const int left = drawButtonsVisible() ? 412 : 5 + kMenuButtonWidth + 10;
    const int service =
        m_serviceNotice->isHidden() ? 0 : qMin(m_serviceNotice->sizeHint().width() + 4, kNoticeMaxWidth);
    // It ends at b - 290, 10 pixels left of the volume bar.
    m_serviceNotice->setGeometry(b - 290 - service, 2, service, h - 4);
    m_serviceNotice->raise();
    // For b = 1280 with the draw buttons showing and a 200-pixel service notice: 1280 - 290 - 412
    // - 208 = 370, which is under 460.
    const int width = qMin(b - 290 - left - (service > 0 ? service + 8 : 0), kNoticeMaxWidth);
    // On a narrow bar the width would go below zero, so it is held at 0.
    m_soundNotice->setGeometry(left, 2, qMax(width, 0), h - 4);
    m_soundNotice->raise();
}

void TMainBottomBar::resizeEvent(QResizeEvent* event)
{
    // A new layout on every resize keeps the right-hand group on the new right edge.
    QWidget::resizeEvent(event);
    LayoutControls();
}

bool TMainBottomBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_muteImage && event->type() == QEvent::MouseButtonPress) {
        // Taken, so that the release comes back here.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    if (watched == m_muteImage && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release counts only over the picture, so letting go outside it is no click.
        if (mouse->button() == Qt::LeftButton && m_muteImage->rect().contains(mouse->position().toPoint())) {
            Q_EMIT MuteClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
