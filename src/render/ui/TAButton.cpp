// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAButton.h"

#include "render/ui/ScenePaint.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

TAButton::TAButton(QWidget* parent)
    : TAPictureControl(parent)
{
    // A new button has the default size and a caption centred in both directions.
    resize(kDefaultSize);
    m_renderer.setAlignment(taCenter);
    m_renderer.setLayout(tlCenter);
}

QRect TAButton::Cell(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive edges: Cell(2, 3, 12, 8) is 10 wide and 5 high.
    return QRect(left, top, right - left, bottom - top);
}

void TAButton::setTextFont(const TFont& font)
{
    // Fonts are compared only through ==, and a repaint happens only when the font changes.
    if (!(m_font == font)) {
        m_font = font;
        update();
    }
}

void TAButton::setText(const QString& text)
{
    if (m_text != text) {
        m_text = text;
        update();
    }
}

void TAButton::setFaceFile(TFace face, const QString& file)
{
    // The picture is reloaded and the button repainted even when the file name is the same as
    // before.
    m_files[face] = file;
    m_pictures[face].setSource(LoadPicture(file));
    update();
}

void TAButton::setFaceRect(TFace face, const QRect& rect)
{
    if (m_rects[face] != rect) {
        m_rects[face] = rect;
        update();
    }
}

void TAButton::setStretch(bool stretch)
{
    if (m_stretch != stretch) {
        m_stretch = stretch;
        update();
    }
}

void TAButton::setHotTrack(bool hotTrack)
{
    // The value is only stored here; MouseOverChanged reads it.
    m_hotTrack = hotTrack;
}

void TAButton::setState(TButtonState state)
{
    if (m_state != state) {
        m_state = state;
        update();
    }
}

bool TAButton::pressedLook() const
{
    // The pressed look needs the pointer still inside, so dragging out while holding the button
    // shows the normal look.
    return m_state == bsPressed && m_pointerInside;
}

TAButton::TFace TAButton::CurrentFace() const
{
    // A face with no file falls back to the normal picture. The hover face is used only while the
    // button is enabled and not in the disabled state.
    if (pressedLook()) {
        return m_files[bfDown].isEmpty() ? bfNormal : bfDown;
    }
    if (!m_pointerInside) {
        return bfNormal;
    }
    if (isEnabled() && m_state != bsDisabled) {
        return m_files[bfHover].isEmpty() ? bfNormal : bfHover;
    }
    return bfNormal;
}

TFont TAButton::CaptionFont() const
{
    TFont font = m_font;
    if (m_state == bsDisabled) {
        const QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
        // The palette's disabled text colour is packed into the TColor layout 0x00BBGGRR.
        font.setColor(TColor(grey.red() | (grey.green() << 8) | (grey.blue() << 16)));
    }
    // Negative heights are character heights, positive ones cell heights;
    // either way the caption must fit the button.
    const int cap = ScenePaint::RoundHalfEven(height() * kTextHeightShare);
    // The height keeps its sign when it is capped: with a cap of 24, a height of -30 becomes -24
    // and 30 becomes 24.
    if (std::abs(font.height()) > cap) {
        font.setHeight(font.height() < 0 ? -cap : cap);
    }
    return font;
}

void TAButton::Paint(QPainter& graphics)
{
    if (ScenePaint::ElementShown(*this) && userVisible()) {
        FillBackground(graphics);
        const TFace face = CurrentFace();
        // The down look keeps the down cell even when it borrows the normal
        // picture; the hover look likewise.
        TFace cellFace = bfNormal;
        if (pressedLook()) {
            cellFace = bfDown;
        } else if (m_pointerInside && isEnabled() && m_state != bsDisabled) {
            cellFace = bfHover;
        }
        const TScaledPicture& picture = m_pictures[face];
        const QRect cell = m_rects[cellFace];
        if (!picture.isNull()) {
            // A rectangle whose right and bottom edges both add up to 0, such as QRect(), counts
            // as no cell; the whole picture is then shown at its own size.
            const bool hasCell = cell.x() + cell.width() != 0 || cell.y() + cell.height() != 0;
            const QRect part = hasCell ? cell : QRect();
            const QSize natural = hasCell ? cell.size() : picture.size();
            const QSize target = m_stretch ? size() : natural;
            const QImage shown = picture.scaled(part, target);
            if (!shown.isNull()) {
                graphics.drawImage(QPoint(0, 0), shown);
            }
        }
        if (!m_text.isEmpty()) {
            // While the button looks pressed, the caption moves one pixel right and down.
            const int o = pressedLook() ? 1 : 0;
            m_renderer.DrawText(graphics, m_text, o, o, width(), height(), CaptionFont());
        }
    }
    // The base class paints whether or not the button drew its own face.
    TAPictureControl::Paint(graphics);
}

void TAButton::ReloadPictures()
{
    // Every face's picture is reloaded from its stored file name, for example after the picture
    // source changes.
    for (int face = bfNormal; face <= bfHover; ++face) {
        m_pictures[face].setSource(LoadPicture(m_files[face]));
    }
    update();
}

void TAButton::MouseOverChanged()
{
    // With hot tracking the button repaints to switch between the hover and normal faces; without
    // it the base class handles the change.
    m_pointerInside = mouseOver();
    if (m_hotTrack) {
        update();
    } else {
        TAPictureControl::MouseOverChanged();
    }
}

void TAButton::mousePressEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Only a left press inside a button in the up state starts a press; presses on a pressed or
    // disabled button are ignored. Every press event is accepted, so it does not reach the parent.
    if (event->button() == Qt::LeftButton && m_state == bsUp && inside) {
        m_pointerInside = true;
        setState(bsPressed);
    }
    event->accept();
}

void TAButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // While the button is held, crossing its edge flips between the pressed and normal looks.
    if (m_state == bsPressed && inside != m_pointerInside) {
        m_pointerInside = inside;
        update();
    }
    event->accept();
}

void TAButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Other mouse buttons, and releases with no press before them, are accepted and ignored.
    if (event->button() != Qt::LeftButton || m_state != bsPressed) {
        event->accept();
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    m_pointerInside = inside;
    // The state goes back to up before OnClick is emitted, so a handler already sees the button
    // up.
    setState(bsUp);
    // Only a press and release both on the button is a click.
    if (inside && ScenePaint::ElementShown(*this)) {
        Q_EMIT OnClick();
    }
    event->accept();
}

void TAButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Enabling the widget returns the button to up; disabling it moves to bsDisabled, which
        // greys the caption.
        setState(isEnabled() ? bsUp : bsDisabled);
    }
    TAPictureControl::changeEvent(event);
}
