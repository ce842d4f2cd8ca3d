// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/TAppPaths.h"
#include "core/hotkeys/TShortCutList.h"
#include "core/settings/SettingsFiles.h"
#include "core/settings/TSystemSettings.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>

namespace {

// Prints the hot-key table as one tab-separated line per entry; a failed settings load or bad
// stored text still lets the listing print, but the exit code becomes 1.
int runHotkeys(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() > 1) {
        err << "usage: corvala-cli hotkeys [APPDIR]\n";
        return 2;
    }
    TAppPaths paths;
    if (!CliProgramPaths(args, QStringLiteral("hotkeys"), &paths, err)) {
        return 1;
    }
    TSystemSettings settings;
    // rc records a failed settings load without stopping, so the table below is still printed from
    // whatever the settings hold.
    int rc = CliLoadSettings(paths, QStringLiteral("hotkeys"), settings, err) ? 0 : 1;

    // The program starts from the defaults and takes the stored table only
    // when it has the right length; the listing shows what it would use.
    TShortCutList keys;
    QString error;
    // Text that fromText rejects is reported and fails the run, but the listing still follows from
    // keys.
    if (!keys.fromText(settings.ShortCutList, &error)) {
        err << "corvala-cli hotkeys: ShortCutList: " << error << '\n';
        rc = 1;
    } else if (!settings.ShortCutList.isEmpty() && settings.ShortCutList.size() != TShortCutList::kTextLength) {
        err << "corvala-cli hotkeys: ShortCutList has " << settings.ShortCutList.size() << " characters, not "
            << TShortCutList::kTextLength << "; the defaults apply\n";
    }
    for (int i = 0; i < TShortCutList::kCount; ++i) {
        const TShortCut key = keys.value(i);
        // Each code is printed in upper-case hex, zero-padded to at least four digits: 0x41 shows
        // as 0041, and a wider value is printed in full.
        out << TShortCutList::propertyName(i) << '\t' << QString::number(key, 16).rightJustified(4, u'0').toUpper()
            << '\t' << ShortCutToText(key) << '\t' << TShortCutList::caption(i) << '\n';
    }
    return rc;
}

const TCliRegistry::Registrar reg({QStringLiteral("hotkeys"),
                                   QStringLiteral("  corvala-cli hotkeys [APPDIR]      the hot-key table from "
                                                  "config.ini: property, code, key text, caption\n"),
                                   &runHotkeys});

} // namespace
