// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMenubar.h"

#include "render/TAFont.h"
#include "render/ui/TAGraphicControl.h"
#include "render/ui/TPNGMenu.h"

#include <QMouseEvent>
#include <QPainter>

TMenubar::TMenubar(QWidget* parent)
    : TMenubar(QString(), parent)
{
}

TMenubar::TMenubar(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    // The font is set up before the first resize, so the first paint already uses the 14-point
    // bold caption font.
    m_font.setSize(kFontPoints);
    m_font.setStyle(fsBold);
    resize(kDefaultWidth, kDefaultHeight);
}

void TMenubar::setCaption(const QString& caption)
{
    if (m_caption != caption) {
        m_caption = caption;
        // Repaints only on a real change.
        update();
    }
}

void TMenubar::setItemFont(const TFont& font)
{
    if (!(m_font == font)) {
        m_font = font;
        update();
    }
}

void TMenubar::setNormalPictureFile(const QString& file)
{
    m_normalFile = file;
    // Any change to a file or the hue reloads both pictures with the current hue.
    reloadPictures();
}

void TMenubar::setHoverPictureFile(const QString& file)
{
    m_hoverFile = file;
    reloadPictures();
}

void TMenubar::setHue(quint8 hue)
{
    m_hue = hue;
    reloadPictures();
}

void TMenubar::reloadPictures()
{
    m_normal = TAGraphicControl::LoadPicture(m_normalFile, m_hue);
    m_hover = TAGraphicControl::LoadPicture(m_hoverFile, m_hue);
    update();
}

TPNGMenu* TMenubar::menu() const
{
    // The owning menu is the parent widget; the result is null when the parent is not a TPNGMenu.
    return qobject_cast<TPNGMenu*>(parentWidget());
}

void TMenubar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // A separator draws only a white line through the vertical middle, stopping 10 px short of the
    // right edge, with no picture or caption.
    if (isSeparator()) {
        const int middle = height() / 2;
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(1, middle, width() - 10, middle);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The hover picture is shown only while hovered and loaded; otherwise the normal picture is
    // used, and if it is null nothing is drawn behind the text.
    const QImage& picture = (m_hovered && !m_hover.isNull()) ? m_hover : m_normal;
    if (!picture.isNull()) {
        painter.drawImage(rect(), picture);
    }
    TFont font = m_font;
    const TPNGMenu* owner = menu();
    // The caption takes the menu font's colour only when hovered, enabled and owned by a TPNGMenu;
    // in every other case it uses colour 0.
    font.setColor(m_hovered && isEnabled() && owner ? owner->menuFont().color() : TColor(0));
    TAFont renderer(&painter);
    renderer.setAlignment(taLeftJustify);
    renderer.setLayout(tlCenter);
    renderer.setFormatFlags(renderer.formatFlags() | ffNoWrap);
    // The text box starts kTextLeft from the left and spans the full height, laid out on a single
    // line.
    renderer.DrawText(painter, m_caption, kTextLeft, 0, width() - kTextLeft, height(), font);
}

void TMenubar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void TMenubar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    // Leaving also cancels a press, so a press dragged out and released elsewhere produces no
    // Click.
    m_pressed = false;
    update();
}

void TMenubar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // No leave event reaches a hidden item: the next showing starts idle.
    m_hovered = false;
    m_pressed = false;
}

void TMenubar::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on an enabled item starts a press. The event is accepted either way, so it
    // does not pass on to the menu.
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_pressed = true;
        update();
    }
    event->accept();
}

void TMenubar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release without a matching press is ignored.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        return;
    }
    m_pressed = false;
    update();
    // A release outside the item, or on a separator, ends the press without a click.
    if (!rect().contains(event->position().toPoint()) || isSeparator()) {
        return;
    }
    // The menu is hidden before Click, so handlers run with the menu already closed.
    if (TPNGMenu* owner = menu()) {
        owner->hide();
    }
    Q_EMIT Click();
}

void TMenubar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Repaints on an enable change, because the caption colour depends on isEnabled.
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}
