// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmExpandMonitor.h"

#include <QGuiApplication>
#include <QScreen>

TfrmExpandMonitor::TfrmExpandMonitor(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmExpandMonitor"));
    setWindowTitle(QStringLiteral("朔弦全能抽奖软件"));
    // Only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    setAutoFillBackground(true);
}

QScreen* TfrmExpandMonitor::SecondScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With fewer than two screens, it gives no screen.
    if (screens.size() < 2) {
        return nullptr;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : screens) {
        if (screen != primary) {
            return screen;
        }
    }
    // Reached only when every screen compares equal to the primary one.
    return screens.first();
}

void TfrmExpandMonitor::ShowOn(QScreen* screen, const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    show();
    // With no screen, the window stays where it was shown.
    if (screen) {
        setScreen(screen);
        // The window is placed at the top-left of the screen's available area but takes the size
        // of the whole screen.
        setGeometry(QRect(screen->availableGeometry().topLeft(), screen->geometry().size()));
    }
}

void TfrmExpandMonitor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Emitted after the base handling, so the new size is already in place.
    Q_EMIT Resized();
}
