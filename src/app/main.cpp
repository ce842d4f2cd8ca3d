// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("朔弦全能抽奖软件"));
    QLabel w(QStringLiteral("朔弦全能抽奖软件"));
    w.setWindowTitle(QStringLiteral("朔弦全能抽奖软件"));
    w.show();
    return app.exec();
}
