// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmBassPlayer.h"

#include "audio/IAudioPlayer.h"
#include "core/ui/TSharedDialogs.h"
#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/ui/TAButton.h"
#include "render/ui/TAFFTGraphic.h"
#include "render/ui/TAPictureControl.h"
#include "render/ui/TATrackBar.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"

#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pure white reads the same in either byte order, so it needs no note on channel order.
constexpr TColor kWhite = 0xFFFFFF;
// Windows colour values: red in the low byte.
constexpr TColor kBlue = 0xFF0000;
// Opaque magenta; applyShape compares each skin pixel against it after forcing that pixel's alpha
// to 0xFF, so only the RGB part decides.
const QRgb kMaskColour = qRgb(255, 0, 255);

// Turns a UTF-16 literal picture name into the full path that TAGraphicControl::SystemPictureFile
// gives for it.
QString systemPicture(const char16_t* name)
{
    return TAGraphicControl::SystemPictureFile(QString::fromUtf16(name));
}

// Sets the control's own hint and the Qt tool tip to the same text, so both show the same words.
void setHint(TAGraphicControl* control, const QString& hint)
{
    control->setHint(hint);
    control->setToolTip(hint);
}

TFont makeFont(int points, TColor colour)
{
    TFont font;
    font.setName(QStringLiteral("宋体"));
    font.setSize(points);
    font.setColor(colour);
    return font;
}

// The label's effect is read, given the alpha and set back; only setEffect makes the new alpha
// take hold.
TBLabel* makeTimeLabel(QWidget* parent, const QString& name, const QRect& geometry, int points, quint8 alpha)
{
    auto* label = new TBLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setTextFont(makeFont(points, kWhite));
    TAEffect effect = label->effect();
    effect.setAlpha(alpha);
    label->setEffect(effect);
    return label;
}

// Every info label starts hidden; RefreshPlayState shows it only while a stream is playing or
// paused.
QLabel* makeInfoLabel(QWidget* parent, const QString& name, const QRect& geometry, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QFont font = label->font();
    font.setPointSize(9);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Long file names end in an ellipsis instead of spilling over the skin.
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

} // namespace

// Each row is a menu name and one gain per band, in band order. All values lie within
// ±kBandGainRange (12). The row index is both the menu action's data and the argument passed to
// ApplyEqPreset.
const std::array<TfrmBassPlayer::TEqPreset, TfrmBassPlayer::kPresetCount> TfrmBassPlayer::EqPresets{{
    {u"推荐", {4, 2, 0, -3, -6, -6, -3, 0, 3, 5}},
    {u"流行音乐", {3, 1, 0, -2, -4, -4, -2, 0, 1, 2}},
    {u"摇滚", {-2, 0, 2, 4, -2, -2, 0, 0, 4, 4}},
    {u"蓝调", {3, 6, 8, 3, -2, 0, 4, 7, 9, 10}},
    {u"金属乐", {-6, 0, 0, 0, 0, 0, 4, 0, 4, 0}},
    {u"慢歌", {5, 4, 2, 0, -2, 0, 3, 6, 7, 8}},
    {u"舞曲", {-2, 3, 4, 1, -2, -2, 0, 0, 4, 4}},
    {u"清新", {-2, 3, 5, 6, 4, -1, -2, -2, -2, -2}},
    {u"重低音", {10, 0, 2, 0, 0, -2, -6, -10, -10, -10}},
    {u"重高音", {-8, -8, -8, -3, 0, 2, 4, 4, 8, 10}},
    {u"电子乐", {-6, 1, 4, -2, -2, -4, 0, 0, 6, 6}},
    {u"乡村音乐", {-2, 0, 0, 2, 2, 0, 0, 0, 4, 4}},
    {u"爵士乐", {0, 0, 0, 4, 4, 4, 0, 2, 3, 4}},
    {u"古典乐", {0, 8, 8, 4, 0, 0, 0, 0, 2, 2}},
    {u"布鲁斯", {-2, 0, 2, 1, 0, 0, 0, 0, -2, -4}},
    {u"瑞格乐", {-1, 0, 0, -3, 0, 3, 4, 0, 3, 4}},
    {u"怀旧音乐", {-4, 0, 2, 1, 0, 0, 0, 0, -4, -6}},
    {u"歌剧", {0, 0, 0, 4, 5, 3, 6, 3, 0, 0}},
}};

// The player is held in a QPointer, so every method that uses it first checks that it is still
// there.
TfrmBassPlayer::TfrmBassPlayer(IAudioPlayer* player, const QString& musicFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_player(player)
    , m_musicFolder(musicFolder)
{
    FormCreate();
}

// Stops the timer and drops the state connection, as a hide does.
TfrmBassPlayer::~TfrmBassPlayer()
{
    FormClose();
}

// Order matters: the skin is made first and sets the window's size, later children sit above it,
// and applyShape runs last, once the skin picture is loaded. The timer is only set up here;
// RefreshPlayState starts it.
void TfrmBassPlayer::FormCreate()
{
    setObjectName(QStringLiteral("frmBassPlayer"));
    setWindowTitle(QStringLiteral("播放器"));
    // Hiding the player must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_timer1.setInterval(kTimerInterval);
    connect(&m_timer1, &QTimer::timeout, this, &TfrmBassPlayer::Timer1Timer);

    m_skin = new TBImage(this);
    m_skin->setObjectName(QStringLiteral("imgSkin"));
    m_skin->move(0, 0);
    m_skin->setAutoSize(true);
    m_skin->setPictureName(systemPicture(u"Player_Skin.png"));
    // The window filters the skin's mouse events so that a press and drag on the skin moves the
    // borderless window.
    m_skin->installEventFilter(this);
    // With no skin picture, auto-size leaves nothing to go by, so the fallback size keeps the
    // controls inside the window.
    if (m_skin->picture().isNull()) {
        m_skin->resize(kFallbackSize);
    }
    resize(m_skin->size());

    m_loopMark = new TBImage(this);
    m_loopMark->setObjectName(QStringLiteral("imgLoop"));
    m_loopMark->setGeometry(92, 44, 17, 15);
    m_loopMark->setPictureName(systemPicture(u"Player_Loop.png"));
    m_loopMark->hide();

    m_disc = new TBImage(this);
    m_disc->setObjectName(QStringLiteral("imgCD"));
    m_disc->setGeometry(120, 28, 50, 50);
    m_disc->setPictureName(systemPicture(u"Player_CD.png"));
    m_disc->hide();

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // ApplyEqPreset only moves the band bars. The player learns the new gains only through each
    // bar's OnChange handler.
    for (int row = 0; row < kPresetCount; ++row) {
        QAction* item = m_popupMenu1->addAction(QString::fromUtf16(EqPresets[size_t(row)].name));
        item->setData(row);
        connect(item, &QAction::triggered, this, [this, row]() { ApplyEqPreset(row); });
    }

    // The time label starts at "00:00". The length label stays hidden until a stream plays.
    m_playTime = makeTimeLabel(this, QStringLiteral("lbPlayTime"), QRect(40, 22, 120, 20), 12, 80);
    m_playTime->setCaption(FormatPlayTime(0));
    m_length = makeTimeLabel(this, QStringLiteral("lbLength"), QRect(28, 40, 60, 20), 10, 60);
    m_length->hide();
    m_infoLine = makeInfoLabel(this, QStringLiteral("lbInfo"), QRect(178, 22, 290, 15), QColor(Qt::gray));
    m_stateLine = makeInfoLabel(this, QStringLiteral("lbState"), QRect(178, 38, 294, 15), QColor(134, 194, 255));

    m_spectrum = new TAFFTGraphic(this);
    m_spectrum->setObjectName(QStringLiteral("fftSpectrum"));
    m_spectrum->setGeometry(28, 62, 80, 20);
    m_spectrum->setPlayer(m_player);
    // It only shows; a press there drags the window like the skin does.
    m_spectrum->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The range runs from 0 to 32. Position 0 means reverb off; see reverbChanged.
    m_reverbBar = makeBar(QStringLiteral("tbReverb"), QRect(66, 140, 15, 52), true, QStringLiteral("Player_Thumb.png"));
    m_reverbBar->setMax(kReverbMax);
    m_reverbBar->setMin(0);
    setHint(m_reverbBar, QStringLiteral("混响"));
    connect(m_reverbBar, &TATrackBar::OnChange, this, &TfrmBassPlayer::reverbChanged);

    m_balanceBar =
        makeBar(QStringLiteral("tbBalance"), QRect(372, 178, 66, 18), false, QStringLiteral("Player_Thumb.png"));
    m_balanceBar->setMax(kBalanceRange);
    m_balanceBar->setMin(-kBalanceRange);
    setHint(m_balanceBar, QStringLiteral("声道平衡"));
    // A position from -20 to 20 is divided by 20, giving -1 to 1. For example, 10 becomes 0.5 and
    // -20 becomes -1.
    connect(m_balanceBar, &TATrackBar::OnChange, this, [this]() {
        if (m_player) {
            m_player->SetBalance(m_balanceBar->position() / double(kBalanceRange));
        }
    });

    // Positions are stream milliseconds. refreshStreamInfo sets the maximum, and the bar stays
    // disabled until something plays.
    m_positionBar =
        makeBar(QStringLiteral("tbPosition"), QRect(130, 238, 324, 18), false, QStringLiteral("Player_Thumb2.png"));
    m_positionBar->setStyle(TATrackBar::kStyleLevel);
    m_positionBar->setTrackHeight(3);
    m_positionBar->setFillColor(kBlue);
    m_positionBar->setStratAlpha(0);
    m_positionBar->setEndAlpha(100);
    m_positionBar->setEnabled(false);
    connect(m_positionBar, &TATrackBar::OnMouseDown, this, &TfrmBassPlayer::positionBarPressed);
    connect(m_positionBar, &TATrackBar::OnMouseUp, this, &TfrmBassPlayer::positionBarReleased);

    for (int band = 0; band < kBandCount; ++band) {
        // Bars are spaced 22.8 px apart, rounded. Band 0 sits at 125, band 3 at 125 + lround(68.4)
        // = 193, and band 9 at 125 + lround(205.2) = 330.
        const int left = 125 + int(std::lround(band * 22.8));
        auto* bar = makeBar(QStringLiteral("tbBand%1").arg(band), QRect(left, 140, 15, 52), true,
                            QStringLiteral("Player_Thumb.png"));
        bar->setMax(kBandGainRange);
        bar->setMin(-kBandGainRange);
        bar->setTag(band);
        setHint(bar, QStringLiteral("0"));
        // Each change sends the bar's position to the player as that band's gain and shows the
        // number as the hint.
        connect(bar, &TATrackBar::OnChange, this, [this, bar, band]() {
            if (m_player) {
                m_player->SetEqGain(band, bar->position());
            }
            setHint(bar, QString::number(bar->position()));
        });
        m_bandBars[size_t(band)] = bar;
    }

    // No hint is given here; setPlayPauseFace sets both the cells and the hint, first as the play
    // face.
    m_btPlayPause = makeButton(QStringLiteral("btPlayPause"), QPoint(68, 248), QSize(49, 49), QString());
    m_btPlayPause->setNormalFile(systemPicture(u"Player_PlayPause.png"));
    setPlayPauseFace(false);

    m_btStop = makeButton(QStringLiteral("btStop"), QPoint(50, 238), QSize(15, 15), QStringLiteral("停止播放"));
    m_btStop->setNormalFile(systemPicture(u"Player_Button2.png"));
    // Normal, hover and down are cells of the same picture, stacked vertically at y 0, 29 and 58.
    m_btStop->setNormalRect(TAButton::Cell(61, 0, 76, 14));
    m_btStop->setHoverRect(TAButton::Cell(61, 29, 76, 43));
    m_btStop->setDownRect(TAButton::Cell(61, 58, 76, 72));

    m_btClose = makeButton(QStringLiteral("btClose"), QPoint(473, 3), QSize(28, 28), QStringLiteral("关闭"));
    m_btClose->setNormalFile(systemPicture(u"Player_Close.png"));
    m_btClose->setNormalRect(TAButton::Cell(0, 0, 14, 14));
    m_btClose->setHoverRect(TAButton::Cell(0, 20, 14, 34));
    m_btClose->setDownRect(TAButton::Cell(0, 40, 14, 54));

    // Beside the open button, clear of it and of the loop button, large
    // enough to read and to hit.
    m_btVolumeDown =
        makeButton(QStringLiteral("btVolumeDown"), QPoint(284, 62), QSize(58, 23), QStringLiteral("减小音量"));
    m_btVolumeDown->setNormalFile(systemPicture(u"Player_volume.png"));
    m_btVolumeDown->setNormalRect(TAButton::Cell(60, 0, 118, 23));
    m_btVolumeDown->setHoverRect(TAButton::Cell(60, 24, 118, 47));
    m_btVolumeDown->setDownRect(TAButton::Cell(60, 48, 118, 71));

    m_btVolumeUp = makeButton(QStringLiteral("btVolumeUp"), QPoint(346, 62), QSize(58, 23), QStringLiteral("增加音量"));
    m_btVolumeUp->setNormalFile(systemPicture(u"Player_volume.png"));
    m_btVolumeUp->setNormalRect(TAButton::Cell(0, 0, 58, 23));
    m_btVolumeUp->setHoverRect(TAButton::Cell(0, 24, 58, 47));
    m_btVolumeUp->setDownRect(TAButton::Cell(0, 48, 58, 71));

    m_btReset = makeButton(QStringLiteral("btReset"), QPoint(56, 220), QSize(30, 16), QStringLiteral("复位默认配置"));
    m_btReset->setText(QStringLiteral("复位"));
    m_btReset->setTextFont(makeFont(7, kWhite));

    m_btPresets =
        makeButton(QStringLiteral("btPresets"), QPoint(98, 220), QSize(30, 16), QStringLiteral("选择预设配置"));
    m_btPresets->setText(QStringLiteral("预设"));
    m_btPresets->setTextFont(makeFont(7, kWhite));

    // The skin carries the faces of these two; they only light up.
    m_btOpen = makeButton(QStringLiteral("btOpen"), QPoint(412, 62), QSize(25, 23), QStringLiteral("播放文件"));
    m_btOpen->setHoverFile(systemPicture(u"Player_Button.png"));
    m_btOpen->setDownFile(systemPicture(u"Player_Button.png"));
    m_btOpen->setHoverRect(TAButton::Cell(0, 0, 25, 23));
    m_btOpen->setDownRect(TAButton::Cell(0, 27, 25, 50));

    m_btLoop = makeButton(QStringLiteral("btLoop"), QPoint(445, 62), QSize(30, 23), QStringLiteral("循环播放"));
    m_btLoop->setHoverFile(systemPicture(u"Player_Button.png"));
    m_btLoop->setDownFile(systemPicture(u"Player_Button.png"));
    m_btLoop->setHoverRect(TAButton::Cell(26, 0, 57, 23));
    m_btLoop->setDownRect(TAButton::Cell(26, 27, 57, 50));

    // The mask is cut from the unturned skin; SetHue never cuts it again.
    applyShape();
}

// An empty hint leaves the button without one. Every click goes to PlayerButtonClick, which tells
// the buttons apart by pointer.
TAButton* TfrmBassPlayer::makeButton(const QString& name, const QPoint& place, const QSize& size, const QString& hint)
{
    auto* button = new TAButton(this);
    button->setObjectName(name);
    button->setGeometry(QRect(place, size));
    if (!hint.isEmpty()) {
        setHint(button, hint);
    }
    connect(button, &TAButton::OnClick, this, [this, button]() { PlayerButtonClick(button); });
    return button;
}

TATrackBar* TfrmBassPlayer::makeBar(const QString& name, const QRect& geometry, bool vertical, const QString& thumb)
{
    auto* bar = new TATrackBar(this);
    bar->setObjectName(name);
    bar->setGeometry(geometry);
    bar->setVertical(vertical);
    bar->setThumbFile(TAGraphicControl::SystemPictureFile(thumb));
    return bar;
}

// Cuts the window shape from the skin. A pixel stays inside when its alpha is at least 128 and its
// colour is not the key colour. A null skin clears the mask, so the whole rectangle shows the
// paintEvent fill.
void TfrmBassPlayer::applyShape()
{
    const QImage& art = m_skin->picture();
    if (art.isNull()) {
        clearMask();
        return;
    }
    // Key-coloured and transparent pixels are outside the window.
    const QImage pixels = art.convertToFormat(QImage::Format_ARGB32);
    // Index 1 is black, and black bits become the visible part of the QBitmap mask; fill(0) starts
    // every pixel outside.
    QImage shape(pixels.size(), QImage::Format_MonoLSB);
    shape.setColorCount(2);
    shape.setColor(0, qRgb(255, 255, 255));
    shape.setColor(1, qRgb(0, 0, 0));
    shape.fill(0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = line[x];
            // For example, 0x80FF00FF has alpha 128 but becomes 0xFFFF00FF after the OR, equals
            // the key colour and stays outside. 0x7F123456 fails the alpha test.
            if (qAlpha(p) >= 128 && (p | 0xFF000000u) != kMaskColour) {
                shape.setPixel(x, y, 1);
            }
        }
    }
    setMask(QBitmap::fromImage(shape));
}

// Only the first showing places the window: the primary screen's top-left plus (270, 243), or
// (270, 243) when there is no screen. Later showings keep the place the window was dragged to.
void TfrmBassPlayer::ShowPlayer()
{
    if (!m_placed) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        move((screen ? screen->geometry().topLeft() : QPoint()) + kDesignPosition);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

// A null dialog falls back to a plain ShowPlayer. A new owner replaces the previous one in the
// event filter. eventFilter releases the owner when it hides.
void TfrmBassPlayer::ShowPlayerOver(QWidget* modalDialog)
{
    if (!modalDialog) {
        ShowPlayer();
        return;
    }
    QWidget* owner = modalDialog->window();
    if (m_modalOwner != owner) {
        if (m_modalOwner) {
            m_modalOwner->removeEventFilter(this);
        }
        m_modalOwner = owner;
        owner->installEventFilter(this);
    }
    // A window counts as blocked or free when it is shown: one already up
    // behind the dialog shows again as the dialog's own.
    hide();
    // winId() makes sure a native window exists, so windowHandle() is not null on the next line.
    winId();
    windowHandle()->setTransientParent(owner->windowHandle());
    ShowPlayer();
}

// Values are clamped to 0–255; for example, 300 becomes 255 and -5 becomes 0. The hue is applied
// to every picture control child present at call time.
void TfrmBassPlayer::SetHue(int hue)
{
    m_hue = std::clamp(hue, 0, 255);
    // The window's shape stays the one cut from the unturned skin.
    for (TAPictureControl* control : findChildren<TAPictureControl*>()) {
        control->setHue(quint8(m_hue));
    }
}

void TfrmBassPlayer::SetFileChooser(TFileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

void TfrmBassPlayer::SetMessageHook(TShowMessage showMessage)
{
    m_showMessage = std::move(showMessage);
}

// Opens in the folder of the last file chosen, or in the constructor's folder. Cancelling, or
// accepting with nothing selected, yields an empty text; otherwise the first selected file is
// returned.
QString TfrmBassPlayer::askForFile(QWidget* owner, const QString& filter) const
{
    QFileDialog dialog(owner, QStringLiteral("打开"), m_musicFolder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The dialog's own words, in case Qt's translations are not installed.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

// Does nothing without a player. The chooser hook, when set, replaces the dialog. The folder of
// the chosen file becomes the start folder for the next request.
void TfrmBassPlayer::OpenMusicFile()
{
    if (!m_player) {
        return;
    }
    // Below the player while it shows, else over whatever the operator uses.
    QWidget* owner = isVisible() ? this : QApplication::activeWindow();
    const QString filter = TSharedDialogs::SoundFilter();
    const QString file = m_chooseFile ? m_chooseFile(owner, m_musicFolder, filter) : askForFile(owner, filter);
    if (file.isEmpty()) {
        return;
    }
    m_musicFolder = QFileInfo(file).absolutePath();
    // A loaded stream passes on its own loop setting; with none loaded, the loop wish stored by
    // the loop button is used.
    const bool loop = m_player->HasStream() ? m_player->Looping() : m_loopWanted;
    const bool played = m_player->StopAndPlay(file, loop);
    // A hidden window is not refreshed here; FormShow calls RefreshPlayState when it is shown
    // again.
    if (isVisible()) {
        RefreshPlayState();
    }
    if (!played) {
        // Said out loud: on stage a silent failure looks like a dead sound system.
        const QString text = QStringLiteral("无法播放文件：%1").arg(QDir::toNativeSeparators(file));
        if (m_showMessage) {
            m_showMessage(text);
        } else {
            TSharedDialogs::ShowMsg(text, QMessageBox::Warning, owner);
        }
    }
}

// Close, reset, presets and open work even without a player. The remaining buttons need one. Close
// only hides the window, which runs FormClose through hideEvent.
void TfrmBassPlayer::PlayerButtonClick(TAButton* sender)
{
    if (sender == m_btClose) {
        close();
        return;
    }
    if (sender == m_btReset) {
        // Sets the equaliser flat and moves reverb and balance to 0; the player changes only
        // through the bars' change handlers.
        ApplyEqPreset(-1);
        m_reverbBar->setPosition(0);
        m_balanceBar->setPosition(0);
        return;
    }
    if (sender == m_btPresets) {
        // The button's position is relative to this window, so mapping it from this window puts
        // the menu at the button's top-left corner.
        m_popupMenu1->popup(mapToGlobal(m_btPresets->pos()));
        return;
    }
    if (sender == m_btOpen) {
        OpenMusicFile();
        return;
    }
    if (!m_player) {
        return;
    }
    if (sender == m_btPlayPause) {
        // From stopped, a loaded stream resumes; with none loaded, a file is asked for. Stalled
        // and unknown states ignore the press.
        switch (m_player->State()) {
        case TPlayState::psPlaying:
            m_player->Pause();
            break;
        case TPlayState::psStopped:
            if (m_player->HasStream()) {
                m_player->Resume();
            } else {
                OpenMusicFile();
            }
            break;
        case TPlayState::psPaused:
            m_player->Resume();
            break;
        case TPlayState::psStalled:
        case TPlayState::psUnknown:
            break;
        }
    } else if (sender == m_btStop) {
        m_player->Stop();
    } else if (sender == m_btVolumeUp) {
        // The step is 0.1 each way; the player's SetVolume deals with values beyond its range.
        m_player->SetVolume(m_player->Volume() + kVolumeStep);
    } else if (sender == m_btVolumeDown) {
        m_player->SetVolume(m_player->Volume() - kVolumeStep);
    } else if (sender == m_btLoop) {
        if (m_player->HasStream()) {
            m_player->SetLooping(!m_player->Looping());
        } else {
            // Nothing loaded yet: the wish waits for the next file.
            m_loopWanted = !m_loopWanted;
            m_loopMark->setVisible(m_loopWanted);
        }
    }
}

// Any row outside 0–17, such as -1, sets every band to 0. Row 8, for example, sets band 0 to 10
// and band 7 to -10.
void TfrmBassPlayer::ApplyEqPreset(int row)
{
    const bool flat = row < 0 || row >= kPresetCount;
    for (int band = 0; band < kBandCount; ++band) {
        m_bandBars[size_t(band)]->setPosition(flat ? 0 : EqPresets[size_t(row)].gains[size_t(band)]);
    }
}

// Position 0 turns the reverb off, but only when it is on. Any other position turns it on if
// needed and then sets the level.
void TfrmBassPlayer::reverbChanged()
{
    if (!m_player) {
        return;
    }
    const int level = m_reverbBar->position();
    if (level == 0) {
        if (m_player->Reverb()) {
            // Level 0 is what makes "off" survive a restart: a stored level
            // above 0 switches the reverb on when the settings are read.
            m_player->SetReverbLevel(0);
            m_player->SetReverb(false);
        }
        return;
    }
    if (!m_player->Reverb()) {
        m_player->SetReverb(true);
    }
    m_player->SetReverbLevel(level);
}

void TfrmBassPlayer::positionBarPressed()
{
    // The timer would pull the thumb back while it is dragged.
    m_timer1.stop();
}

// Seeks to the bar's millisecond position. The timer restarts only if the stream still plays and
// the window is visible.
void TfrmBassPlayer::positionBarReleased()
{
    if (!m_player) {
        return;
    }
    m_player->SetPosition(m_positionBar->position());
    if (m_player->IsPlaying() && isVisible()) {
        m_timer1.start();
    }
}

// The faces are 49-px cells: column x 0 is the play face and column x 50 the pause face. Rows at y
// 0, 50 and 100 hold normal, hover and down.
void TfrmBassPlayer::setPlayPauseFace(bool playing)
{
    const int x0 = playing ? 50 : 0;
    m_btPlayPause->setNormalRect(TAButton::Cell(x0, 0, x0 + 49, 49));
    m_btPlayPause->setHoverRect(TAButton::Cell(x0, 50, x0 + 49, 98));
    m_btPlayPause->setDownRect(TAButton::Cell(x0, 100, x0 + 49, 149));
    setHint(m_btPlayPause, playing ? QStringLiteral("暂停") : QStringLiteral("播放"));
}

// Playing or paused shows the file name, elided in the middle to the label width, with the full
// text as the tool tip. Stopped clears the display back to zero. Stalled and unknown leave the
// texts as they are but still set the timer, the face and the loop mark.
void TfrmBassPlayer::RefreshPlayState()
{
    if (!m_player) {
        return;
    }
    const TPlayState state = m_player->State();
    if (state == TPlayState::psPlaying || state == TPlayState::psPaused) {
        const QString verb = state == TPlayState::psPlaying ? QStringLiteral("正在播放 ") : QStringLiteral("暂停播放 ");
        const QString stateText = verb + m_player->FileName();
        m_stateLine->setText(m_stateLine->fontMetrics().elidedText(stateText, Qt::ElideMiddle, m_stateLine->width()));
        m_stateLine->setToolTip(stateText);
        // Setting -1 forces refreshStreamInfo to read and show the length again, even when it
        // equals the last one shown.
        m_shownLength = -1;
        refreshStreamInfo();
        m_length->show();
        m_stateLine->show();
        m_infoLine->show();
        m_disc->show();
    } else if (state == TPlayState::psStopped) {
        m_shownLength = -1;
        m_spectrum->UpdateSpectrum();
        m_positionBar->setPosition(0);
        m_playTime->setCaption(FormatPlayTime(0));
        m_length->hide();
        m_stateLine->hide();
        m_infoLine->hide();
        m_disc->hide();
    }

    // The timer runs only while playing, while the window is visible and while the thumb is not
    // being dragged.
    const bool playing = m_player->IsPlaying();
    if (playing) {
        m_positionBar->setEnabled(true);
        if (isVisible() && !m_positionBar->dragging()) {
            m_timer1.start();
        }
    } else {
        m_positionBar->setEnabled(false);
        m_timer1.stop();
    }
    setPlayPauseFace(playing);
    m_loopMark->setVisible(m_player->HasStream() ? m_player->Looping() : m_loopWanted);
}

// Works only when the length differs from the one shown. A length of 0 or less is still stored, so
// later ticks that keep seeing 0 do nothing until a real length arrives.
void TfrmBassPlayer::refreshStreamInfo()
{
    // A stream played again reports its length (and with it the bit rate)
    // a moment after it starts; until then the display says it does not know.
    const qint64 length = m_player->Length();
    if (length == m_shownLength) {
        return;
    }
    m_shownLength = length;
    // The bar's maximum is clamped to the int range; a negative length gives a maximum of 0.
    m_positionBar->setMax(int(std::clamp<qint64>(length, 0, std::numeric_limits<int>::max())));
    if (length <= 0) {
        m_length->setCaption(QStringLiteral("--:--"));
        m_infoLine->setText(QStringLiteral("正在读取歌曲信息…"));
        return;
    }
    m_length->setCaption(FormatPlayTime(length));
    m_infoLine->setText(
        m_infoLine->fontMetrics().elidedText(m_player->InfoText(), Qt::ElideRight, m_infoLine->width()));
}

// Runs every 70 ms while playing. Stream info is read only while a stream is loaded. The position
// is capped at INT_MAX for the bar.
void TfrmBassPlayer::Timer1Timer()
{
    if (!m_player) {
        return;
    }
    if (m_player->HasStream()) {
        refreshStreamInfo();
    }
    m_spectrum->UpdateSpectrum();
    const qint64 position = m_player->Position();
    m_playTime->setCaption(FormatPlayTime(position));
    m_positionBar->setPosition(int(std::min<qint64>(position, std::numeric_limits<int>::max())));
    // One degree for every 10 ms played: a full turn every 3.6 s.
    m_disc->setRotateAngle((m_positionBar->position() / 10) % 360);
    // A stop caught by polling rather than by a signal still refreshes the display, and that
    // refresh stops the timer.
    if (m_player->State() == TPlayState::psStopped) {
        RefreshPlayState();
    }
}

// Negative times show as 00:00. For example, 125999 ms is 125 s, which shows as 02:05, and
// 6,000,000 ms is 6000 s, which shows as 100:00.
QString TfrmBassPlayer::FormatPlayTime(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(ms / 1000, 0);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Loads the bars from the player's current state, connects OnStateChange once, then refreshes the
// display.
void TfrmBassPlayer::FormShow()
{
    if (!m_player) {
        return;
    }
    for (int band = 0; band < kBandCount; ++band) {
        m_bandBars[size_t(band)]->setPosition(m_player->EqGain(band));
    }
    // The bar shows the reverb as it is: 0 while it is off. A level beyond
    // the bar is brought to its top and applied.
    m_reverbBar->setPosition(m_player->Reverb() ? m_player->ReverbLevel() : 0);
    if (!m_stateConnection) {
        m_stateConnection = connect(m_player, &IAudioPlayer::OnStateChange, this, &TfrmBassPlayer::RefreshPlayState);
    }
    RefreshPlayState();
}

// A second call finds no connection and only stops the timer again. Runs on every non-spontaneous
// hide and in the destructor.
void TfrmBassPlayer::FormClose()
{
    m_timer1.stop();
    if (m_stateConnection) {
        disconnect(m_stateConnection);
        m_stateConnection = {};
    }
}

// Spontaneous show and hide events, those coming from the window system, do not start or stop
// listening. Only show() and hide() on the widget do.
void TfrmBassPlayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfrmBassPlayer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        FormClose();
    }
}

void TfrmBassPlayer::paintEvent(QPaintEvent*)
{
    // Only seen where the skin is missing.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x24, 0x0C, 0x0E));
}

// Never consumes an event; every event also passes to QWidget's filter. The owner's Hide releases
// the player from the dialog, and the skin's mouse events drag the window.
bool TfrmBassPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_modalOwner && event->type() == QEvent::Hide) {
        // The dialog closed: the player stays up on its own.
        m_modalOwner->removeEventFilter(this);
        m_modalOwner = nullptr;
        if (windowHandle()) {
            windowHandle()->setTransientParent(nullptr);
        }
    }
    if (watched == m_skin) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // Each left press records the pointer's offset from the window and allows one new
                // attempt at a system move.
                m_dragOffset = mouse->globalPosition().toPoint() - pos();
                m_moveTried = false;
                m_systemMove = false;
            }
        } else if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                // The window manager moves the window when it can; without
                // one (a bare X server) the window follows the pointer.
                if (!m_moveTried && windowHandle()) {
                    m_moveTried = true;
                    // This is tried once per press. If the window manager refuses, the moves that
                    // follow place the window by hand, keeping the offset taken at the press.
                    m_systemMove = windowHandle()->startSystemMove();
                }
                if (!m_systemMove) {
                    move(mouse->globalPosition().toPoint() - m_dragOffset);
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
