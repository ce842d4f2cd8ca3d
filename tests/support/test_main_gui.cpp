// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "RunAllTests.h"

#include <gtest/gtest.h>

// Widget tests run on the offscreen platform unless told otherwise.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTests();
}
