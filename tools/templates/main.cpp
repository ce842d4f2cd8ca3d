// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-templates RUNDIR: writes the shipped scene templates into
// RUNDIR/Template/ through the program's template writer.
#include "ShippedTemplates.h"

#include "draw/ui/TSceneObject.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QApplication::arguments();
    // Exactly one argument must follow the program name. A wrong count exits with 2; every other
    // failure exits with 1.
    if (args.size() != 2) {
        err << "usage: corvala-templates RUNDIR\n";
        return 2;
    }
    const QString folder = QDir(args.at(1)).filePath(QStringLiteral("Template"));
    // mkpath also succeeds when the folder already exists, so the tool can run again on the same
    // folder.
    if (!QDir().mkpath(folder)) {
        err << "corvala-templates: cannot make " << folder << '\n';
        return 1;
    }
    for (const ShippedTemplates::TShippedTemplate& shipped : ShippedTemplates::All()) {
        // Each template gets a fresh host and scene, sized to the design size that at() scales to,
        // so nothing from one template reaches the next.
        QWidget host;
        host.resize(ShippedTemplates::kDesignWidth, ShippedTemplates::kDesignHeight);
        TSceneObject scene(&host, TSceneEnvironment());
        scene.setTemplateName({});
        scene.ApplyAppearance(true);
        // Frees custom elements after the appearance is applied, so design() starts from an empty
        // set of them.
        scene.FreeCustomElements();
        shipped.design(scene);
        scene.BringSystemButtonsToFront();
        QString error;
        // Stops at the first failed save; files already written stay in place.
        if (!scene.SaveTemplate(folder + u'/' + shipped.name, &error)) {
            err << "corvala-templates: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
