// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCliRegistry.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Passes everything after the program name; the registry's result becomes the exit code.
    return TCliRegistry::run(app.arguments().mid(1), out, err);
}
