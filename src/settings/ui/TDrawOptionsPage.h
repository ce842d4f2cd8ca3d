// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class TfrmPublic;
class TfrmWinnerOptionSetup;
class TOptionsFontRow;
struct TSystemSettings;

// "抽奖显示(&D)": the draw mode and speed, the rolling text's font and cell,
// its display format and a preview drawn by the draw screen's own list.
class TDrawOptionsPage : public QWidget
{
    Q_OBJECT

public:
    // winnerOptions: its caption switch follows this page's one off.
    // sceneShot: the look page's picture, the preview's background.
    TDrawOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                     TfrmWinnerOptionSetup* winnerOptions, const QPixmap& sceneShot, QWidget* parent);

    // Also reads the preview's sample: the longest candidate number.
    void load(const TSystemSettings& s);
    void store(TSystemSettings& s) const;

    void redrawRollPreview();

    TOptionsFontRow* textFont() const { return m_textFont; }
    QComboBox* dispModeBox() const { return m_dispMode; }
    QSlider* speedBar() const { return m_speed; }
    QCheckBox* captionVisibleBox() const { return m_captionVisible; }
    QComboBox* textLayoutBox() const { return m_textLayout; }
    QLabel* rollPreview() const { return m_rollPreview; }

private:
    TfrmPublic& m_data;
    const TOptionsPrompts& m_prompts;
    TfrmWinnerOptionSetup* m_winnerOptions;
    const QPixmap& m_sceneShot;
    QString m_sampleText;
    bool m_loading = false;

    QComboBox* m_dispMode = nullptr;
    QSlider* m_speed = nullptr;
    QComboBox* m_expandArea = nullptr;
    QSpinBox* m_maxDisplay = nullptr;
    QCheckBox* m_captionVisible = nullptr;
    TOptionsFontRow* m_textFont = nullptr;
    QPushButton* m_cellColour = nullptr;
    QSpinBox* m_cellAlpha = nullptr;
    QSpinBox* m_cellSpacing = nullptr;
    QCheckBox* m_replace = nullptr;
    QSpinBox* m_replaceStart = nullptr;
    QSpinBox* m_replaceEnd = nullptr;
    QLineEdit* m_replaceChar = nullptr;
    QCheckBox* m_intercept = nullptr;
    QSpinBox* m_interceptStart = nullptr;
    QSpinBox* m_interceptEnd = nullptr;
    QCheckBox* m_notFormat = nullptr;
    QComboBox* m_textAlign = nullptr;
    QComboBox* m_textLayout = nullptr;
    QSpinBox* m_offsetX = nullptr;
    QSpinBox* m_offsetY = nullptr;
    QLabel* m_rollPreview = nullptr;
};
