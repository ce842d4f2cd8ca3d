// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TConfigTransfer.h"

#include "core/TfrmPublic.h"
#include "core/migrate/TConfigPack.h"
#include "core/ui/TWaitCursor.h"
#include "draw/ui/TSceneTemplateVocabulary.h"
#include "settings/ui/IOptionsHost.h"
#include "storage/PackFile.h"

#include <QDir>

namespace {

const QString kConfigFilter = QStringLiteral("配置文件(*.xpz)");

} // namespace

// commit writes the controls to the settings before an export; reload refreshes the controls after
// an import. Both come from the options dialog.
TConfigTransfer::TConfigTransfer(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                                 std::function<bool()> commit, std::function<void()> reload)
    : m_data(data)
    , m_services(services)
    , m_prompts(prompts)
    , m_commit(std::move(commit))
    , m_reload(std::move(reload))
{
}

bool TConfigTransfer::keepStarters(const QStringList& lines) const
{
    // The wait cursor is paused while the question is up. Only a yes keeps the listed lines; the
    // message tells the user that "否" deletes them.
    const TWaitCursorPause pause;
    const bool keep = m_prompts.confirm(QStringLiteral("导入的配置中有以下快捷应用会启动程序：\n\n") + lines.join(u'\n')
                                        + QStringLiteral("\n\n确定启用这些快捷应用吗？选择“否”将删除它们。"));
    return keep;
}

void TConfigTransfer::imported()
{
    // The controls are reloaded first, then the host applies the same settings to the main window.
    m_reload();
    // The imported settings are on disk; the main window shows them now.
    if (m_services.host) {
        m_services.host->ApplyOptions();
    }
}

bool TConfigTransfer::ExportConfig()
{
    // An empty name means the chooser was cancelled, and nothing happens.
    const QString file = m_prompts.saveChooser(QStringLiteral("导出配置"), kConfigFilter, QString());
    if (file.isEmpty()) {
        return false;
    }
    TWaitCursor wait;
    // The current edits are committed first, so the pack holds what the dialog shows. A failed
    // commit ends the export with no message from here.
    if (!m_commit()) {
        return false;
    }
    QString error;
    const bool ok = ConfigPack::ExportConfiguration(m_data, file, &error);
    // The cursor is released before any message, so the box never shows under a wait cursor.
    wait.release();
    if (!ok) {
        m_prompts.show(QStringLiteral("配置文件导出失败！\n") + error);
        return false;
    }
    m_prompts.show(QStringLiteral("配置文件导出成功！"));
    return true;
}

bool TConfigTransfer::ImportConfig()
{
    const QString file = m_prompts.openChooser(QStringLiteral("导入配置"), kConfigFilter);
    if (file.isEmpty()) {
        return false;
    }
    // A pack that cannot be read is named by the ordinary import below.
    QList<TPackEntry> entries;
    // Only a pack whose directory can be read and holds an old-format database takes the
    // conversion path. Every other pack, readable or not, goes to the ordinary import.
    if (ReadPackDirectory(file, &entries, nullptr) && ConfigPack::CarriesWindowsEraDatabase(entries)) {
        return ImportWindowsEraConfig(file);
    }
    TWaitCursor wait;
    ConfigPack::TImportResult result;
    QString error;
    // keepStarters is the question asked about lines that start programs; their fate depends on
    // the user's answer.
    const bool ok = ConfigPack::ImportConfiguration(
        m_data, file, [this](const QStringList& lines) { return keepStarters(lines); }, &result, &error);
    wait.release();
    if (!ok) {
        m_prompts.show(QStringLiteral("配置文件导入失败！\n") + error);
        // A refused import changed nothing; the controls still hold the edits.
        return false;
    }
    // The reload happens only after success, since a failed import leaves the settings as they
    // were.
    imported();
    m_prompts.show(
        QStringLiteral("配置文件导入成功！\n原配置已备份到 \"%1\"").arg(QDir::toNativeSeparators(result.backupFolder))
        + (result.logWarning.isEmpty() ? QString() : u'\n' + result.logWarning));
    return true;
}

bool TConfigTransfer::ImportWindowsEraConfig(const QString& packFile)
{
    // Nothing is converted or replaced unless the user agrees to the whole list of replacements in
    // this message.
    if (!m_prompts.confirm(QStringLiteral(
            "所选配置文件来自旧版抽奖软件（含有旧版抽奖数据库 \"Data\\Corvadata.mdb\"）。\n\n"
            "导入时会先把它转换为本软件的格式，然后用转换后的旧数据替换本次活动的抽奖名单、中奖名单、"
            "系统设置、奖项设置、抽奖记录和场景模板，并导入其中的图片和音乐。"
            "被替换的文件会先备份到 \"Data\\Backup\" 下以日期命名的文件夹中；转换失败时不改动任何文件。\n\n"
            "确定转换并导入吗？"))) {
        return false;
    }
    TWaitCursor wait;
    // The vocabulary is a local, and options holds only its address, so it is valid just for the
    // import call below.
    const TSceneTemplateVocabulary vocabulary;
    TMigrationOptions options;
    options.callerHoldsTargetLock = true;
    options.vocabulary = &vocabulary;
    options.openSource = m_prompts.migrationSource;
    ConfigPack::TImportResult result;
    TMigrationReport report;
    QString error;
    const bool ok = ConfigPack::ImportWindowsEraConfiguration(
        m_data, packFile, options, [this](const QStringList& lines) { return keepStarters(lines); }, &result, &report,
        &error);
    wait.release();
    if (!ok) {
        m_prompts.reportViewer(
            QStringLiteral("旧版配置导入失败"),
            QStringLiteral("配置文件导入失败！\n") + error
                + (result.unchanged ? QStringLiteral("\n\n本次活动的抽奖名单、中奖名单、设置、奖项和模板都没有改动。")
                                    : QString()));
        return false;
    }
    imported();
    // The success report gives the backup folder, any log warning followed by a blank line, and
    // then the full migration report text.
    m_prompts.reportViewer(QStringLiteral("旧版配置转换报告"),
                           QStringLiteral("配置文件导入成功！\n被替换的文件已备份到 \"%1\"\n\n")
                                   .arg(QDir::toNativeSeparators(result.backupFolder))
                               + (result.logWarning.isEmpty() ? QString() : result.logWarning + QStringLiteral("\n\n"))
                               + MigrationReportText(report));
    return true;
}
