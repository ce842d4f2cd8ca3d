// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/TAppPaths.h"
#include "core/settings/SettingsFiles.h"
#include "core/settings/TSettingKey.h"
#include "core/settings/TSystemSettings.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>

namespace {

// Prints every key in the order of TSettingKey::all(), grouped under "file [section]" headings. It
// returns 1 if either settings file reported an error, but still prints what was loaded.
int runSettings(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() > 1) {
        err << "usage: corvala-cli settings [APPDIR]\n";
        return 2;
    }
    TAppPaths paths;
    if (!CliProgramPaths(args, QStringLiteral("settings"), &paths, err)) {
        return 1;
    }
    TSystemSettings settings;
    // A load error only sets the exit code; printing goes on with whatever LoadSettings filled in.
    int rc = CliLoadSettings(paths, QStringLiteral("settings"), settings, err) ? 0 : 1;

    QString heading;
    for (const TSettingKey& k : TSettingKey::all()) {
        const QString fileName =
            (k.file == TSettingKey::sfSystem ? TSettingKey::kSystemFileName : TSettingKey::kConfigFileName).toString();
        const QString current = fileName % u" [" % k.section % u']';
        // A heading is printed whenever the file or section differs from the previous key, with a
        // blank line before every heading but the first. A section whose keys are not adjacent in
        // the list therefore gets its heading again.
        if (current != heading) {
            out << (heading.isEmpty() ? "" : "\n") << current << '\n';
            heading = current;
        }
        // Lists stored in one value (shortcut applications) stay on one line.
        QString value = k.displayValue(settings);
        // CRLF is replaced first so that it becomes one \n rather than two.
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
            .replace(u'\n', QStringLiteral("\\n"))
            .replace(u'\r', QStringLiteral("\\n"));
        out << k.key << '=' << value << '\n';
    }
    return rc;
}

const TCliRegistry::Registrar reg({QStringLiteral("settings"),
                                   QStringLiteral("  corvala-cli settings [APPDIR]     every setting of corvala.ini "
                                                  "and config.ini (passwords only as set/empty)\n"),
                                   &runSettings});

} // namespace
