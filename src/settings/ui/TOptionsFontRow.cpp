// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TOptionsFontRow.h"

#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "render/ChosenFont.h"
#include "render/EffectText.h"
#include "render/TAFont.h"
#include "settings/ui/TOptionsControls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace OptionsControls;

namespace {

// Shadow and outline switches when no effect editor is installed.
bool basicEffectEditor(QWidget* parent, TAEffect& effect)
{
    // Edits only shadow on/off, outline on/off and the outline colour. effect changes only when
    // the dialog is accepted, and the return value says whether it was.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("字体特效"));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* shadow = new QCheckBox(QStringLiteral("阴影"), &dialog);
    shadow->setChecked(effect.shadow().enabled());
    auto* outline = new QCheckBox(QStringLiteral("描边"), &dialog);
    outline->setChecked(effect.outline().enabled());
    // The colour is kept in a local that the button handler writes by reference. It reaches effect
    // only on OK, so picking a colour and then cancelling leaves the outline colour unchanged.
    int outlineColour = effect.outline().color();
    auto* colour = new QPushButton(QStringLiteral("描边颜色..."), &dialog);
    QObject::connect(colour, &QPushButton::clicked, &dialog, [&]() {
        const QColor c = QColorDialog::getColor(toQColor(outlineColour), &dialog, QStringLiteral("描边颜色"));
        if (c.isValid()) {
            outlineColour = fromQColor(c);
        }
    });
    QDialogButtonBox* buttons = TDialogParts::MakeOkCancelBox(&dialog).box;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(shadow);
    layout->addWidget(outline);
    layout->addWidget(colour);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    effect.shadow().setEnabled(shadow->isChecked());
    effect.outline().setEnabled(outline->isChecked());
    effect.outline().setColor(outlineColour);
    return true;
}

} // namespace

// which only numbers the object names. withHint decides whether the "?" button is shown.
TOptionsFontRow::TOptionsFontRow(int which, bool withHint, const TOptionsServices::TEffectEditor& effectEditor,
                                 QWidget* parent)
    : QWidget(parent)
    , m_effectEditor(effectEditor)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    m_size = combo(TSharedDialogs::FontSizeItems(), QStringLiteral("cbFontSize%1").arg(which), this);
    // The combo is editable, so typed sizes arrive through currentTextChanged. sizeTyped ignores
    // anything that is not a number from 4 to 200.
    m_size->setEditable(true);
    m_size->setToolTip(QStringLiteral("文字大小(4-200)"));
    auto* hint = button(QStringLiteral("?"), QStringLiteral("btSizeHint%1").arg(which), this);
    hint->setFixedWidth(28);
    auto* font = button(QStringLiteral("设置字体..."), QStringLiteral("btFont%1").arg(which), this);
    auto* effect = button(QStringLiteral("字体特效..."), QStringLiteral("btEffect%1").arg(which), this);
    m_colour = button(QString(), QStringLiteral("btFontColour%1").arg(which), this);
    m_colour->setFixedWidth(48);
    h->addWidget(new QLabel(QStringLiteral("字体大小："), this));
    h->addWidget(m_size);
    if (withHint) {
        h->addWidget(hint);
    } else {
        // The hint button always exists, wired or not; without the hint it is only hidden.
        hint->hide();
    }
    h->addWidget(font);
    h->addWidget(effect);
    h->addWidget(new QLabel(QStringLiteral("字体颜色："), this));
    h->addWidget(m_colour);
    h->addStretch(1);
    // The m_loading check keeps load(), showFont() and editFont() from feeding their own text back
    // through sizeTyped and raising changed().
    connect(m_size, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_loading) {
            sizeTyped(text);
        }
    });
    connect(hint, &QPushButton::clicked, this, [this, hint]() {
        QToolTip::showText(hint->mapToGlobal(QPoint(0, hint->height())),
                           m_size->toolTip() + u'\n' + QStringLiteral("在奖项编辑中可以单独设置每个奖项的字体大小"),
                           hint);
    });
    connect(font, &QPushButton::clicked, this, &TOptionsFontRow::editFont);
    connect(effect, &QPushButton::clicked, this, &TOptionsFontRow::editEffect);
    connect(m_colour, &QPushButton::clicked, this, [this]() {
        chooseColour(m_colour, window());
        // The font takes whatever colour the button holds afterwards, so on Cancel it simply gets
        // its old colour again.
        m_font.setColor(colourOf(m_colour));
        Q_EMIT changed();
    });
}

void TOptionsFontRow::load(const QString& fontText, const QString& effectText)
{
    // The font and effect are reset before parsing, so anything the strings leave out takes
    // default values rather than those of the previous load. load() never emits changed().
    m_font = TFont();
    StringToFont(fontText, m_font);
    m_effect = TAEffect();
    StringToEffect(m_effect, effectText);
    m_loading = true;
    // The edit text is set first, so a size missing from the list still shows.
    m_size->setEditText(QString::number(m_font.size()));
    TSharedDialogs::SelectComboItem(m_size, QString::number(m_font.size()));
    showColour(m_colour, m_font.color());
    m_loading = false;
}

QString TOptionsFontRow::fontText() const
{
    return FontToString(m_font);
}

QString TOptionsFontRow::effectText() const
{
    return EffectToString(m_effect);
}

void TOptionsFontRow::sizeTyped(const QString& text)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    // For example, "12" sets size 12 and emits changed(), while "3" or "abc" leave the font as it
    // was, without a signal.
    if (ok && size >= 4 && size <= 200) {
        m_font.setSize(size);
        Q_EMIT changed();
    }
}

// Refreshes the size and colour from m_font without emitting changed().
void TOptionsFontRow::showFont()
{
    m_loading = true;
    m_size->setEditText(QString::number(m_font.size()));
    showColour(m_colour, m_font.color());
    m_loading = false;
}

void TOptionsFontRow::editFont()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, TAFont::toQFont(m_font), window(), QStringLiteral("字体"));
    // getFont clears ok on Cancel, and then the font is left untouched.
    if (!ok) {
        return;
    }
    TakeChosenFont(chosen, m_font);
    m_loading = true;
    // Only the size box is refreshed, under m_loading, so the new size does not come back through
    // sizeTyped.
    m_size->setEditText(QString::number(m_font.size()));
    m_loading = false;
    Q_EMIT changed();
}

void TOptionsFontRow::editEffect()
{
    // An installed editor also receives m_font, so showFont refreshes both size and colour
    // afterwards. The fallback edits only the effect.
    const bool edited =
        m_effectEditor ? m_effectEditor(window(), m_font, m_effect) : basicEffectEditor(window(), m_effect);
    if (edited) {
        showFont();
        Q_EMIT changed();
    }
}
