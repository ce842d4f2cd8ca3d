// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/ui/TPrizeDialogSupport.h"

#include "core/ui/TSharedDialogs.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

// Routes the prize dialogs' messages and yes/no questions to installed hooks, falling back to the
// shared message boxes, and draws the prize picture preview. notice and confirm use a hook when
// one is set, otherwise the shared warning or question box with the given parent. The preview
// keeps one decoded image. setPictureFile and release replace that image and schedule a repaint.
// paintEvent then draws either a gift box placeholder or the image centred in the frame, inset 4
// pixels on each side.
void TPrizeMessages::notice(const QString& text, QWidget* parent) const
{
    if (m_show) {
        m_show(text);
        return;
    }
    TSharedDialogs::ShowMsg(text, QMessageBox::Warning, parent);
}

bool TPrizeMessages::confirm(const QString& text, QWidget* parent) const
{
    if (m_confirm) {
        return m_confirm(text);
    }
    return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, parent);
}

TPrizePicturePreview::TPrizePicturePreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imgPreview"));
    setMinimumSize(160, 160);
}

void TPrizePicturePreview::setPictureFile(const QString& file)
{
    // Cleared first, so a missing or unreadable file shows the placeholder rather than the
    // previous picture; read() yields a null image on failure.
    m_image = QImage();
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        QImageReader reader(file);
        // Applies the file's orientation metadata so that a rotated photo is shown upright.
        reader.setAutoTransform(true);
        m_image = reader.read();
    }
    update();
}

void TPrizePicturePreview::release()
{
    m_image = QImage();
    update();
}

void TPrizePicturePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (m_image.isNull()) {
        // The placeholder: a gift box outline on a light ground.
        p.fillRect(rect(), QColor(0xF4, 0xF1, 0xEA));
        // The box is 45% of the shorter inner side: a 160×160 widget has a 152×152 inner rect, so
        // side is 68.4 and the box is 68.4 wide by 51.3 tall.
        const qreal side = qMin(r.width(), r.height()) * 0.45;
        const QRectF box(r.center().x() - side / 2, r.center().y() - side / 3, side, side * 0.75);
        p.setPen(QPen(QColor(0xC8, 0xB8, 0x98), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 6, 6);
        p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
        p.drawLine(QPointF(box.left(), box.top() + side * 0.2), QPointF(box.right(), box.top() + side * 0.2));
        p.drawEllipse(QPointF(box.center().x() - side * 0.12, box.top() - side * 0.08), side * 0.12, side * 0.08);
        p.drawEllipse(QPointF(box.center().x() + side * 0.12, box.top() - side * 0.08), side * 0.12, side * 0.08);
        return;
    }
    QSizeF size = m_image.size();
    // A 400×200 image in a 152×152 rect becomes 152×76 and is centred vertically.
    size.scale(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2, size.width(),
                        size.height());
    p.drawImage(target, m_image);
}
