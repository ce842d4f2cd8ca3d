// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class IAudioPlayer;
class QLabel;
class QMenu;
class TAButton;
class TAFFTGraphic;
class TATrackBar;
class TBImage;
class TBLabel;

// The small skinned player window ("播放器"): open and play a file, pause,
// stop, loop, volume, balance, reverb and a ten-band equaliser with presets,
// seeking, play time, file information and a spectrum, all over the one
// audio player of the program.
//
// It is created once and lives for the whole run; closing only hides it and
// the music goes on. While shown it follows the player's OnStateChange and
// polls it every 70 ms; hidden, it neither listens nor polls.
//
// The skin's fuchsia pixels are see-through: the window takes a mask cut
// from the skin, which shapes it also on an X server without a compositor.
class TfrmBassPlayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTimerInterval = 70;
    static constexpr QPoint kDesignPosition{270, 243};
    // The size kept when the skin picture is missing, so the controls stay
    // within reach.
    static constexpr QSize kFallbackSize{505, 305};
    static constexpr int kPresetCount = 18;
    static constexpr int kBandCount = 10;
    static constexpr int kReverbMax = 32;
    static constexpr int kBalanceRange = 20;
    static constexpr int kBandGainRange = 12;
    static constexpr double kVolumeStep = 0.1;

    struct TEqPreset
    {
        const char16_t* name;
        std::array<int, kBandCount> gains;
    };
    static const std::array<TEqPreset, kPresetCount> EqPresets;

    // Returns the chosen file, or an empty text when the user cancelled.
    using TFileChooser = std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;

    // musicFolder: where the open dialog starts the first time.
    explicit TfrmBassPlayer(IAudioPlayer* player, const QString& musicFolder = QString(), QWidget* parent = nullptr);
    ~TfrmBassPlayer() override;

    // Shows the window without making it modal (at its design place the
    // first time) and brings it to the front.
    void ShowPlayer();
    // The same from inside a modal dialog (the options' "音响控制"): the
    // window joins the dialog's window family until the dialog closes, so
    // that the modal dialog does not block its buttons.
    void ShowPlayerOver(QWidget* modalDialog);
    // Turns the player's pictures by the skin's hue (0: as drawn), as the
    // main window's bar is turned.
    void SetHue(int hue);
    int hue() const { return m_hue; }
    // Asks for a sound file and plays it, looping as the current stream
    // does. Works whether the window is shown or not.
    void OpenMusicFile();
    // Tests replace the file dialog and the message box.
    void SetFileChooser(TFileChooser chooser);
    void SetMessageHook(TShowMessage showMessage);

    void PlayerButtonClick(TAButton* sender);
    // row: 0 to 17, or -1 for flat.
    void ApplyEqPreset(int row);
    void RefreshPlayState();
    void Timer1Timer();

    // "mm:ss" of a play time; minutes beyond 99 take more digits.
    static QString FormatPlayTime(qint64 ms);

    // --- parts, for tests --------------------------------------------------
    QTimer& timer1() { return m_timer1; }
    QMenu* popupMenu1() const { return m_popupMenu1; }
    TBImage* skin() const { return m_skin; }
    TBImage* loopMark() const { return m_loopMark; }
    TBImage* disc() const { return m_disc; }
    TBLabel* playTime() const { return m_playTime; }
    TBLabel* lengthLabel() const { return m_length; }
    QLabel* infoLine() const { return m_infoLine; }
    QLabel* stateLine() const { return m_stateLine; }
    TAFFTGraphic* spectrum() const { return m_spectrum; }
    TATrackBar* reverbBar() const { return m_reverbBar; }
    TATrackBar* balanceBar() const { return m_balanceBar; }
    TATrackBar* positionBar() const { return m_positionBar; }
    TATrackBar* bandBar(int band) const { return m_bandBars.at(size_t(band)); }
    TAButton* playPauseButton() const { return m_btPlayPause; }
    TAButton* stopButton() const { return m_btStop; }
    TAButton* closeButton() const { return m_btClose; }
    TAButton* volumeUpButton() const { return m_btVolumeUp; }
    TAButton* volumeDownButton() const { return m_btVolumeDown; }
    TAButton* resetButton() const { return m_btReset; }
    TAButton* presetsButton() const { return m_btPresets; }
    TAButton* openButton() const { return m_btOpen; }
    TAButton* loopButton() const { return m_btLoop; }
    bool listening() const { return bool(m_stateConnection); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    TAButton* makeButton(const QString& name, const QPoint& place, const QSize& size, const QString& hint);
    TATrackBar* makeBar(const QString& name, const QRect& geometry, bool vertical, const QString& thumb);
    void setPlayPauseFace(bool playing);
    void refreshStreamInfo();
    void applyShape();
    QString askForFile(QWidget* owner, const QString& filter) const;
    void positionBarPressed();
    void positionBarReleased();
    void reverbChanged();

    QPointer<IAudioPlayer> m_player;
    QString m_musicFolder;
    TFileChooser m_chooseFile;
    TShowMessage m_showMessage;
    QTimer m_timer1;
    QMenu* m_popupMenu1 = nullptr;
    QMetaObject::Connection m_stateConnection;
    bool m_placed = false;
    QPointer<QWidget> m_modalOwner;
    int m_hue = 0;
    // The stream length the display shows; it is read again on every tick
    // until the stream knows it.
    qint64 m_shownLength = -1;
    // Dragging the borderless window by its skin.
    QPoint m_dragOffset;
    bool m_moveTried = false;
    bool m_systemMove = false;
    // Loop chosen before any file was loaded; the next file takes it.
    bool m_loopWanted = false;

    TBImage* m_skin = nullptr;
    TBImage* m_loopMark = nullptr;
    TBImage* m_disc = nullptr;
    TBLabel* m_playTime = nullptr;
    TBLabel* m_length = nullptr;
    QLabel* m_infoLine = nullptr;
    QLabel* m_stateLine = nullptr;
    TAFFTGraphic* m_spectrum = nullptr;
    TATrackBar* m_reverbBar = nullptr;
    TATrackBar* m_balanceBar = nullptr;
    TATrackBar* m_positionBar = nullptr;
    std::array<TATrackBar*, kBandCount> m_bandBars{};
    TAButton* m_btPlayPause = nullptr;
    TAButton* m_btStop = nullptr;
    TAButton* m_btClose = nullptr;
    TAButton* m_btVolumeUp = nullptr;
    TAButton* m_btVolumeDown = nullptr;
    TAButton* m_btReset = nullptr;
    TAButton* m_btPresets = nullptr;
    TAButton* m_btOpen = nullptr;
    TAButton* m_btLoop = nullptr;
};
