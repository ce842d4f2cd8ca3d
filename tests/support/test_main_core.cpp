// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>

#include "RunAllTests.h"

#include <gtest/gtest.h>

// One application object for the whole run, as the program has.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTests();
}
