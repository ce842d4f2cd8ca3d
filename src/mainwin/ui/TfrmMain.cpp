// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmMain.h"

#include "core/TfrmPublic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

TfrmMain::TfrmMain(TfrmPublic& dataModule, QWidget* parent)
    : QWidget(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QApplication::applicationDisplayName());
    setMinimumSize(450, 300);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_backdrop.load(m_data.paths().MediaPath + QStringLiteral("红色喜庆.jpg"));
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    // Scaled once per size, not per paint.
    m_scaledBackdrop = m_backdrop.isNull() ? QPixmap()
                                           : QPixmap::fromImage(m_backdrop.scaled(size(), Qt::IgnoreAspectRatio,
                                                                                  Qt::SmoothTransformation));
    QWidget::resizeEvent(event);
}

void TfrmMain::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_scaledBackdrop.isNull()) {
        p.fillRect(rect(), QColor(0x80, 0, 0));
    } else {
        p.drawPixmap(0, 0, m_scaledBackdrop);
    }
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = font();
    f.setPixelSize(qMax(24, height() / 12));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xFF, 0xD7, 0x00));
    p.drawText(rect(), Qt::AlignCenter, windowTitle());
}

void TfrmMain::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        showNormal();
        return;
    }
    QWidget::keyReleaseEvent(event);
}
