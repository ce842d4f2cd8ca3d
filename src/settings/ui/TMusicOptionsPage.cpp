// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TMusicOptionsPage.h"

#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"
#include "core/ui/TSharedDialogs.h"
#include "settings/TTemplateFiles.h"
#include "settings/ui/TMusicPreview.h"
#include "settings/ui/TOptionsControls.h"
#include "settings/ui/TfrmShortcutApplicEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace OptionsControls;

// The four sound rows are built in one loop. Row i matches folder(i) and, in load() and store(),
// the start, stop, winner and background fields in that order.
TMusicOptionsPage::TMusicOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                                     const std::function<void()>& showPlayer, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_prompts(prompts)
    , m_showPlayer(showPlayer)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("音乐"), this);
    auto* grid = new QGridLayout(group);
    const QString captions[4] = {QStringLiteral("开始抽奖音乐："), QStringLiteral("停止抽奖音乐："),
                                 QStringLiteral("中奖名单音乐："), QStringLiteral("背景音乐：")};
    for (int i = 0; i < 4; ++i) {
        // The row number goes into each object name, giving cbSound0 to cbSound3 and likewise for
        // the buttons.
        m_sounds[i] = combo({}, QStringLiteral("cbSound%1").arg(i), group);
        auto* listen = button(QStringLiteral("试听"), QStringLiteral("btListen%1").arg(i), group);
        auto* pick = button(QStringLiteral("自定"), QStringLiteral("btPickSound%1").arg(i), group);
        grid->addWidget(new QLabel(captions[i], group), i, 0);
        grid->addWidget(m_sounds[i], i, 1);
        grid->addWidget(listen, i, 2);
        grid->addWidget(pick, i, 3);
        connect(listen, &QPushButton::clicked, this, [this, i]() { playPreview(i); });
        connect(pick, &QPushButton::clicked, this,
                [this, i]() { TSharedDialogs::PickSoundInto(m_sounds[i], folder(i), window()); });
    }
    m_backLoop = check(QStringLiteral("循环播放"), QStringLiteral("cbBackLoop"), group);
    // The loop box sits in row 3, beside the background-music row, which is the one it applies to.
    grid->addWidget(m_backLoop, 3, 4);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);

    // The player from services may be null; TMusicPreview checks for that itself, and its messages
    // go through m_prompts.
    m_preview = new TMusicPreview(
        services.player, [this](const QString& text) { m_prompts.show(text); }, this);
    layout->addWidget(m_preview);

    auto* more = new QHBoxLayout;
    auto* sound = button(QStringLiteral("音响控制"), QStringLiteral("btSoundControl"), this);
    auto* shortcuts = button(QStringLiteral("设置快捷应用"), QStringLiteral("btMusicShortcuts"), this);
    more->addWidget(sound);
    more->addWidget(shortcuts);
    more->addStretch(1);
    layout->addLayout(more);
    layout->addStretch(1);

    connect(sound, &QPushButton::clicked, this, [this]() {
        // m_showPlayer is a reference to the caller's std::function, so that object must outlive
        // this page. An empty function gives the message instead.
        if (m_showPlayer) {
            m_showPlayer();
        } else {
            m_prompts.show(QStringLiteral("“音响控制”窗口不可用：程序没有可用的播放器窗口。"));
        }
    });
    connect(shortcuts, &QPushButton::clicked, this, [this]() {
        TfrmShortcutApplicEdit::Edit(m_data.ShortcutApplications, TemplateFiles::Names(m_data.paths().TemplatePath),
                                     TfrmShortcutApplicEdit::TType::atMusic, window());
    });
}

QString TMusicOptionsPage::folder(int row) const
{
    const TAppPaths& p = m_data.paths();
    // row must be 0 to 3. The winner and background rows share MusicPath.
    const QString folders[4] = {p.StartMusicPath, p.EndMusicPath, p.MusicPath, p.MusicPath};
    return folders[row];
}

void TMusicOptionsPage::load(const TSystemSettings& s)
{
    for (int i = 0; i < 4; ++i) {
        m_sounds[i]->clear();
        // The choices are re-read from the folders on every load, before the stored names are
        // selected.
        m_sounds[i]->addItems(TfrmPublic::ListSoundChoices(folder(i)));
    }
    const QString sounds[4] = {s.StartMusic, s.EndMusic, s.WinnerMusic, s.BackMusic};
    for (int i = 0; i < 4; ++i) {
        TSharedDialogs::SelectComboItem(m_sounds[i], sounds[i]);
    }
    m_backLoop->setChecked(s.BackMusicLoop);
    // The preview controls go back to their disabled state, but the player is not told to stop.
    m_preview->reset();
}

void TMusicOptionsPage::store(TSystemSettings& s) const
{
    s.StartMusic = m_sounds[0]->currentText();
    s.EndMusic = m_sounds[1]->currentText();
    s.WinnerMusic = m_sounds[2]->currentText();
    s.BackMusic = m_sounds[3]->currentText();
    s.BackMusicLoop = m_backLoop->isChecked();
}

void TMusicOptionsPage::playPreview(int row)
{
    if (!m_preview->hasPlayer()) {
        m_prompts.show(QStringLiteral("没有可用的声音设备，无法试听。"));
        return;
    }
    const QString name = m_sounds[row]->currentText();
    // An empty name or the first entry of the list is refused as no choice.
    if (name.isEmpty() || m_sounds[row]->currentIndex() == 0) {
        m_prompts.show(QStringLiteral("请先选择要试听的音乐。"));
        return;
    }
    // The path is built by plain concatenation with no separator inserted, so folder(row) has to
    // end in one.
    m_preview->play(folder(row) + name, name);
}

void TMusicOptionsPage::stopPreview()
{
    // Stops only what the preview itself started; see TMusicPreview::stop.
    m_preview->stop();
}
