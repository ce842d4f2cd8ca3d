// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TAEffect.h"
#include "render/TFont.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class TALabel;

// "字体特效设置": edits copies of a text element's font and effect set with
// a live preview; the caller takes Font() and Effect() on OK.
class TfrmDFFontEffectEditDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDFFontEffectEditDlg(QWidget* parent = nullptr);

    // Shows the dialog on the pair; on OK both come back, since a font chosen
    // with "更改字体(&F)..." here belongs with its effect. False on cancel.
    static bool Edit(QWidget* parent, TFont& font, TAEffect& effect);

    void SetFontAndEffect(const TFont& font, const TAEffect& effect);
    const TFont& Font() const { return m_font; }
    const TAEffect& Effect() const { return m_effect; }

    // The preview element (tests look at what it draws with).
    TALabel* Preview() const { return m_preview; }

    // Takes a font chosen in the font dialog, keeping colour and charset.
    void ApplyChosenFont(const QFont& chosen);

private:
    QGroupBox* group(const QString& title, const QString& name);
    QSpinBox* spin(QWidget* parent, const QString& name, int low, int high);
    QPushButton* swatch(QWidget* parent, const QString& name);
    void pickColor(QPushButton* button, TColor* target);
    void paintSwatch(QPushButton* button, TColor color);
    // The effect's values into the controls (no change events while doing so).
    void load();
    void enableGroups();
    void changed();

    TFont m_font;
    TAEffect m_effect;
    bool m_loading = false;

    TALabel* m_preview = nullptr;
    QCheckBox* m_shadowOn = nullptr;
    QPushButton* m_shadowColor = nullptr;
    QSpinBox* m_shadowX = nullptr;
    QSpinBox* m_shadowY = nullptr;
    QSpinBox* m_shadowAlpha = nullptr;
    QCheckBox* m_gradualOn = nullptr;
    QPushButton* m_gradualStart = nullptr;
    QPushButton* m_gradualEnd = nullptr;
    QCheckBox* m_gradualReverse = nullptr;
    QButtonGroup* m_gradualStyle = nullptr;
    QCheckBox* m_outlineOn = nullptr;
    QPushButton* m_outlineColor = nullptr;
    QSpinBox* m_outlineSize = nullptr;
    QCheckBox* m_hollow = nullptr;
    QSpinBox* m_alpha = nullptr;
    QSpinBox* m_angle = nullptr;
    QCheckBox* m_horzMirror = nullptr;
    QCheckBox* m_vertMirror = nullptr;
};
