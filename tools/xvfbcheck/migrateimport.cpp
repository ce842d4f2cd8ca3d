// SPDX-License-Identifier: GPL-3.0-or-later
// Opens "系统选项设置" over a program folder and imports a pack of the
// Windows-era program through it, with the old database's rows made up here
// (no Access file of the draw's tables can be written on this system): the
// file chooser answers PACK; "导入(&I)", the question and the conversion
// report are the program's own windows.
//   corvala-migrateimport APPDIR PACK [CANDIDATES]
// CANDIDATES rows (default 400), every tenth number once more in lower case,
// so the report lists many collisions and needs scrolling.

#include "core/TfrmPublic.h"
#include "core/migrate/TProgramMigration.h"
#include "core/ui/TSharedDialogs.h"
#include "draw/task/TDrawStartup.h"
#include "mainwin/ui/TMainWindowHost.h"
#include "settings/ui/TfrmSetup.h"

#include <QApplication>
#include <QTextStream>

namespace {

class TMadeUpRows final : public IMigrationSource
{
public:
    explicit TMadeUpRows(int candidates)
        : m_candidates(candidates)
    {
    }
    bool ReadTables(TLegacyTables* out, QString*) override
    {
        out->groups = {{1, QStringLiteral("员工")}, {3, QStringLiteral("嘉宾")}};
        for (int i = 1; i <= m_candidates; ++i) {
            const QString number = QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
            out->users.append({i, number, QStringLiteral("部门%1").arg(i % 7), {}, i % 3 == 0 ? 3 : 1, std::nullopt});
            if (i % 10 == 0) {
                out->users.append({100000 + i, number.toLower(), {}, {}, 1, std::nullopt});
            }
        }
        TLegacyWinner w;
        w.ID = 1;
        w.Prize = QStringLiteral("一等奖");
        w.PrizeName = QStringLiteral("笔记本电脑");
        w.Number = QStringLiteral("A0001");
        w.DateTime = QStringLiteral("2019-01-20 20:15:00");
        w.BatchNo = 1;
        out->winners = {w};
        return true;
    }

private:
    int m_candidates;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvala"));
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        err << "usage: corvala-migrateimport APPDIR PACK [CANDIDATES]\n";
        return 2;
    }
    TSharedDialogs::InstallQtTranslations(nullptr);
    TfrmPublic data(args.at(0));
    if (!TDrawStartup::Start(data)) {
        err << data.startupErrors().join(u'\n') << '\n';
        return 1;
    }
    const int candidates = args.size() > 2 ? args.at(2).toInt() : 400;
    TOptionsServices services;
    services.scenePainter = [&data](const QString& templateName, const QString& background, QString* failure) {
        return PaintScenePreview(data, nullptr, templateName, background, failure);
    };
    TfrmSetup setup(data, std::move(services));
    setup.setMigrationSource(
        [candidates](const QString&, QString*) { return std::make_unique<TMadeUpRows>(candidates); });
    const QString pack = args.at(1);
    setup.setFileChoosers({}, [pack](const QString&, const QString&) { return pack; });
    // Opened as the program opens it; the check clicks "导入(&I)" itself.
    setup.exec();
    return 0;
}
