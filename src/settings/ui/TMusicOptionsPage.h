// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class TfrmPublic;
class TMusicPreview;
struct TSystemSettings;

// "音乐(&M)": the four sounds of the draw, the background loop, a preview
// player, "音响控制" and the music shortcut applications.
class TMusicOptionsPage : public QWidget
{
    Q_OBJECT

public:
    // showPlayer: opens "音响控制"; may be missing.
    TMusicOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                      const std::function<void()>& showPlayer, QWidget* parent);

    void load(const TSystemSettings& s);
    void store(TSystemSettings& s) const;

    // Plays the sound chosen in row (0 start, 1 stop, 2 winners, 3 background).
    void playPreview(int row);
    void stopPreview();

    QComboBox* soundBox(int row) const { return m_sounds[row]; }

private:
    QString folder(int row) const;

    TfrmPublic& m_data;
    const TOptionsPrompts& m_prompts;
    const std::function<void()>& m_showPlayer;
    QComboBox* m_sounds[4] = {};
    QCheckBox* m_backLoop = nullptr;
    TMusicPreview* m_preview = nullptr;
};
