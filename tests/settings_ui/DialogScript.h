// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Acts on the next modal dialog once it shows, from inside its event loop.
inline void whenModalShows(std::function<void(QWidget* dialog)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step]() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

inline void typeAndPress(QWidget* dialog, const QString& text, const char* button = "btOK")
{
    dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(text);
    dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}
