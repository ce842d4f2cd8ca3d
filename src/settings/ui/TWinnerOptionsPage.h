// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TfrmPublic;
class TfrmWinnerOptionSetup;
class TOptionsFontRow;
struct TSystemSettings;
struct TWinnerPreset;

// "中奖显示(&W)": the winner window's title and list looks, the preset
// styles, "设置更多选项..." and a preview painted by the winner window's own
// painter.
class TWinnerOptionsPage : public QWidget
{
    Q_OBJECT

public:
    // looks: every page's controls written into a copy of the settings, what
    // the preview paints (the winner list also follows the draw mode).
    TWinnerOptionsPage(TfrmPublic& data, const TOptionsServices& services, TfrmWinnerOptionSetup* winnerOptions,
                       const QPixmap& sceneShot, std::function<void(TSystemSettings&)> looks, QWidget* parent);

    void load(const TSystemSettings& s);
    void store(TSystemSettings& s) const;

    void ApplyPreset(int number);
    void RestorePreset();
    void redrawWinnerPreview();

    TOptionsFontRow* listFont() const { return m_listFont; }
    TOptionsFontRow* titleFont() const { return m_titleFont; }
    QComboBox* presetBox() const { return m_preset; }
    QComboBox* winnerStyleBox() const { return m_listStyle; }
    QSpinBox* winnerBackAlphaBox() const { return m_backAlpha; }
    QLabel* winnerPreview() const { return m_winnerPreview; }

private:
    // The winner-list colours, opacities and fill styles, without redrawing.
    void showWinnerColours(const TWinnerPreset& preset);
    // Puts a winner-list style into the controls and redraws the preview.
    void showPreset(const TWinnerPreset& preset, int presetIndex);

    TfrmPublic& m_data;
    const TOptionsServices& m_services;
    TfrmWinnerOptionSetup* m_winnerOptions;
    const QPixmap& m_sceneShot;
    std::function<void(TSystemSettings&)> m_looks;
    bool m_loading = false;

    TOptionsFontRow* m_titleFont = nullptr;
    TOptionsFontRow* m_listFont = nullptr;
    QPushButton* m_titleBack1 = nullptr;
    QPushButton* m_titleBack2 = nullptr;
    QSpinBox* m_titleAlpha = nullptr;
    QComboBox* m_titleStyle = nullptr;
    QPushButton* m_listBack1 = nullptr;
    QPushButton* m_listBack2 = nullptr;
    QSpinBox* m_listAlpha1 = nullptr;
    QSpinBox* m_listAlpha2 = nullptr;
    QComboBox* m_listStyle = nullptr;
    QComboBox* m_listAlign = nullptr;
    QCheckBox* m_recNo = nullptr;
    QSpinBox* m_maxCols = nullptr;
    QPushButton* m_backColour = nullptr;
    QSpinBox* m_backAlpha = nullptr;
    QComboBox* m_preset = nullptr;
    QLabel* m_winnerPreview = nullptr;
};
