// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCliRegistry.h"

#include "draw/template/SceneTemplateFile.h"

namespace {

// Only this one line is printed for both the group's usage error and --help, so it has to fit the
// column layout of the other groups' usage texts.
const QString kUsage = QStringLiteral(
    "  corvala-cli template dump FILE              a scene template as text: records, properties, stacking list\n");

// Only "dump FILE", with exactly one file, is accepted; anything else prints the usage and exits
// with 2. A file that fails to read exits with 1, after its dump.
int runTemplate(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.value(0) == u"dump" && args.size() == 2) {
        TSceneTemplateFile file;
        QString error;
        const bool ok = TSceneTemplateFile::ReadFile(args.at(1), &file, &error);
        // A damaged file still shows what could be read, then the fault.
        out << file.Dump();
        if (!ok) {
            err << "corvala-cli: " << error << '\n';
            return 1;
        }
        return 0;
    }
    err << "Usage:\n" << kUsage;
    return 2;
}

// Registers the "template" group during static initialisation, before main hands the command line
// to the registry.
const TCliRegistry::Registrar kRegistrar({QStringLiteral("template"), kUsage, &runTemplate});

} // namespace
