// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class IAudioPlayer;
class QLabel;
class TAButton;
class TAFFTGraphic;
class TAImage;
class TATrackBar;
class TBImage;

// The main window's bottom bar: the task menu button, the five draw buttons,
// the sound controls, the spectrum and the window/full-screen switch over a
// stretched skin picture. It only shows and lays out its controls; the main
// window connects their clicks.
class TMainBottomBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 41;
    static constexpr int kMenuButtonWidth = 150;
    static constexpr int kMenuButtonHeight = 38;
    static constexpr int kDrawButtonSize = 32;
    static constexpr int kVolumeSteps = 10;
    // Task menu button captions are black on light skins from this hue on.
    static constexpr int kDarkCaptionHue = 30;

    explicit TMainBottomBar(QWidget* parent);

    TBImage* background() const { return m_background; }
    TAButton* menuButton() const { return m_menuButton; }
    TAButton* prevButton() const { return m_prevButton; }
    TAButton* choiceButton() const { return m_choiceButton; }
    TAButton* nextButton() const { return m_nextButton; }
    TAButton* undoButton() const { return m_undoButton; }
    TAButton* printButton() const { return m_printButton; }
    TAButton* playerButton() const { return m_playerButton; }
    TAImage* muteImage() const { return m_muteImage; }
    TATrackBar* volumeBar() const { return m_volumeBar; }
    TAFFTGraphic* spectrum() const { return m_spectrum; }
    TAButton* windowButton() const { return m_windowButton; }

    // Pictures of the current skin and system folder, hue on the skinned
    // parts, the task menu button's caption colour by the hue.
    void ApplySkin(int hue);
    // The caption colour the hue gives the task menu button (and the menu).
    static quint32 MenuCaptionColor(int hue);

    // The five draw buttons show only while a task is open.
    void setDrawButtonsVisible(bool visible);
    bool drawButtonsVisible() const;

    // A notice about the sound (a missing sound device) in the free stretch
    // of the bar, where it blocks nothing; an empty text hides it.
    void setSoundNotice(const QString& text);
    QString soundNotice() const;
    // The guest sign-in service's address while it runs; empty hides it.
    void setServiceNotice(const QString& text);
    QString serviceNotice() const;
    QLabel* soundNoticeLabel() const { return m_soundNotice; }
    static constexpr int kNoticeMaxWidth = 460;

    // The mute picture for the player's state.
    void setMuted(bool muted);
    bool muted() const { return m_muted; }

    void LayoutControls();

Q_SIGNALS:
    void MuteClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TAButton* makeCellButton(const QString& name, const QString& hint);

    TBImage* m_background = nullptr;
    TAButton* m_menuButton = nullptr;
    TAButton* m_prevButton = nullptr;
    TAButton* m_choiceButton = nullptr;
    TAButton* m_nextButton = nullptr;
    TAButton* m_undoButton = nullptr;
    TAButton* m_printButton = nullptr;
    TAButton* m_playerButton = nullptr;
    TAImage* m_muteImage = nullptr;
    TATrackBar* m_volumeBar = nullptr;
    TAFFTGraphic* m_spectrum = nullptr;
    TAButton* m_windowButton = nullptr;
    QLabel* m_serviceNotice = nullptr;
    QLabel* m_soundNotice = nullptr;
    bool m_muted = false;
};
