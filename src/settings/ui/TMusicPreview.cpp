// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TMusicPreview.h"

#include "audio/IAudioPlayer.h"
#include "settings/ui/TOptionsControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <climits>

using namespace OptionsControls;

// m_player may be null. Every button handler and updatePlayState test it before use.
TMusicPreview::TMusicPreview(IAudioPlayer* player, TShowMessage show, QWidget* parent)
    : QGroupBox(QStringLiteral("试听"), parent)
    , m_player(player)
    , m_show(std::move(show))
{
    auto* pgrid = new QGridLayout(this);
    m_playing = new QLabel(QStringLiteral("正在播放："), this);
    m_playing->setObjectName(QStringLiteral("lbPlaying"));
    m_btPlay = button(QStringLiteral("播放"), QStringLiteral("btPlay"), this);
    m_btPause = button(QStringLiteral("暂停"), QStringLiteral("btPause"), this);
    m_btStop = button(QStringLiteral("停止"), QStringLiteral("btStop"), this);
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setObjectName(QStringLiteral("tbPosition"));
    for (int i = 0; i < 2; ++i) {
        m_levels[i] = new QProgressBar(this);
        // The bar range 0 to 32767 matches the 15-bit channel values that updatePlayState takes
        // from Level().
        m_levels[i]->setRange(0, 32767);
        m_levels[i]->setTextVisible(false);
        m_levels[i]->setMaximumHeight(10);
    }
    pgrid->addWidget(m_playing, 0, 0, 1, 4);
    pgrid->addWidget(m_btPlay, 1, 0);
    pgrid->addWidget(m_btPause, 1, 1);
    pgrid->addWidget(m_btStop, 1, 2);
    pgrid->addWidget(m_position, 1, 3);
    pgrid->addWidget(m_levels[0], 2, 0, 1, 4);
    pgrid->addWidget(m_levels[1], 3, 0, 1, 4);
    pgrid->setColumnStretch(3, 1);

    m_playTimer = new QTimer(this);
    // While the timer runs it polls the player every 100 ms. It is started by play and resume, and
    // updatePlayState stops it once nothing is playing.
    m_playTimer->setInterval(100);
    connect(m_playTimer, &QTimer::timeout, this, &TMusicPreview::updatePlayState);

    connect(m_btPlay, &QPushButton::clicked, this, [this]() {
        if (m_player) {
            m_player->Resume();
            m_playTimer->start();
        }
    });
    connect(m_btPause, &QPushButton::clicked, this, [this]() {
        if (m_player) {
            m_player->Pause();
        }
        // The state is updated at once after pausing. Since the player is no longer playing, this
        // disables pause and stop and stops the timer.
        updatePlayState();
    });
    connect(m_btStop, &QPushButton::clicked, this, &TMusicPreview::stop);
    connect(m_position, &QSlider::sliderReleased, this, [this]() {
        if (m_player) {
            // Seeking happens only on release, while updatePlayState leaves the slider alone as
            // long as it is held down, so a drag is not overwritten by polling.
            m_player->SetPosition(m_position->value());
        }
    });
}

void TMusicPreview::reset()
{
    // The controls are disabled and the bars zeroed, but the player is not touched.
    m_btPlay->setEnabled(false);
    m_btPause->setEnabled(false);
    m_btStop->setEnabled(false);
    m_position->setEnabled(false);
    for (QProgressBar* level : m_levels) {
        level->setValue(0);
    }
    m_playing->setText(QStringLiteral("正在播放："));
}

void TMusicPreview::play(const QString& file, const QString& name)
{
    if (!m_player) {
        m_show(QStringLiteral("没有可用的声音设备，无法试听。"));
        return;
    }
    // The player is stopped first, so an earlier sound ends before the new one starts.
    m_player->Stop();
    if (!m_player->Play(file, false)) {
        m_show(QStringLiteral("无法播放 ") + quoted(name));
        return;
    }
    m_playing->setText(QStringLiteral("正在播放：") + name);
    m_playTimer->start();
    updatePlayState();
}

void TMusicPreview::updatePlayState()
{
    if (!m_player) {
        return;
    }
    const bool playing = m_player->IsPlaying();
    const quint32 level = m_player->Level();
    // Level() packs two channels: bits 0 to 14 feed the first bar and bits 16 to 30 the second.
    // For example, 0x12345678 gives 0x5678 (22136) and 0x1234 (4660). When not playing, both bars
    // show 0.
    m_levels[0]->setValue(playing ? int(level & 0x7FFF) : 0);
    m_levels[1]->setValue(playing ? int((level >> 16) & 0x7FFF) : 0);
    const qint64 length = m_player->Length();
    // Length and position are clamped to INT_MAX because the slider holds only an int.
    m_position->setRange(0, int(qMin<qint64>(length, INT_MAX)));
    if (!m_position->isSliderDown()) {
        m_position->setValue(int(qMin<qint64>(m_player->Position(), INT_MAX)));
    }
    // Play is offered only while paused or stopped with a stream still loaded.
    m_btPlay->setEnabled(!playing && m_player->HasStream());
    m_btPause->setEnabled(playing);
    m_btStop->setEnabled(playing);
    m_position->setEnabled(playing);
    if (!playing) {
        m_playTimer->stop();
    }
}

void TMusicPreview::stop()
{
    // The player is stopped only while the timer runs, that is, while this preview's sound is in
    // progress.
    if (m_playTimer->isActive() && m_player) {
        m_player->Stop();
    }
    m_playTimer->stop();
    if (m_player) {
        updatePlayState();
    }
}
