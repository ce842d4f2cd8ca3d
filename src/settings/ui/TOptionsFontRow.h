// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TAEffect.h"
#include "render/TFont.h"
#include "settings/ui/TOptionsServices.h"

#include <QWidget>

class QComboBox;
class QPushButton;

// One text's font on an options page: size, font, effect and colour, kept in
// a working copy that is written to the settings only by the page's store.
class TOptionsFontRow : public QWidget
{
    Q_OBJECT

public:
    // which: the number in the controls' names (see OptionsControls).
    // withHint: the "?" after the size, for the rolling text.
    TOptionsFontRow(int which, bool withHint, const TOptionsServices::TEffectEditor& effectEditor,
                    QWidget* parent = nullptr);

    // The working copies from their stored texts.
    void load(const QString& fontText, const QString& effectText);
    QString fontText() const;
    QString effectText() const;

    const TFont& font() const { return m_font; }
    TAEffect& effect() { return m_effect; }
    const TAEffect& effect() const { return m_effect; }
    QComboBox* sizeBox() const { return m_size; }
    QPushButton* colourButton() const { return m_colour; }

Q_SIGNALS:
    // The look changed; the page redraws its preview.
    void changed();

private:
    void sizeTyped(const QString& text);
    void editFont();
    void editEffect();
    void showFont();

    const TOptionsServices::TEffectEditor& m_effectEditor;
    TFont m_font;
    TAEffect m_effect;
    bool m_loading = false;
    QComboBox* m_size = nullptr;
    QPushButton* m_colour = nullptr;
};
