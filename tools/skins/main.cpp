// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-skins: draws the shipped skins and system pictures into a program
// folder. Run at build time on the offscreen platform.
#include "Pictures.h"
#include "TPictureSink.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // QFont and text drawing need a QGuiApplication, not just a QCoreApplication.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Drops the program name; the first remaining argument is the target folder.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << "usage: corvala-skins APPDIR [skins|systems|player|backgrounds|prizes ...]\n"
               "       corvala-skins DIR icons\n";
        return 2;
    }
    TPictureSink sink(args.takeFirst());
    // "icons" is a mode of its own only when it is the sole group name; combined with other groups
    // it matches nothing in wanted and is ignored.
    if (args == QStringList{QStringLiteral("icons")}) {
        writeIcons(sink);
        args.clear();
        for (const QString& e : sink.errors()) {
            err << "corvala-skins: " << e << '\n';
        }
        return sink.errors().isEmpty() ? 0 : 1;
    }
    // No group names means every group; unknown names are skipped silently, so a run with only
    // unknown names writes nothing and exits 0.
    const auto wanted = [&args](const char* group) { return args.isEmpty() || args.contains(QLatin1String(group)); };
    if (wanted("skins")) {
        for (const TSkinTheme& theme : shippedSkins()) {
            writeSkin(sink, theme);
        }
    }
    if (wanted("systems")) {
        writeSystemPictures(sink);
        writeZonePictures(sink);
    }
    if (wanted("player")) {
        writePlayerPictures(sink);
    }
    if (wanted("backgrounds")) {
        writeBackgrounds(sink);
    }
    if (wanted("prizes")) {
        writePrizePictures(sink);
    }
    for (const QString& e : sink.errors()) {
        err << "corvala-skins: " << e << '\n';
    }
    // Every requested file is attempted; the exit code is 1 if any of them failed.
    return sink.errors().isEmpty() ? 0 : 1;
}
